#pragma once
// The model behind the debug options panel: typed options, buttons and information entries, each
// in a category, in the order they were added. The panel (ImGui in the window backend) only draws
// this model and writes values back through it; game code reads options here, at each use, so a
// change made in the panel applies from the next read.
//
// Numbers are clamped to their range when set. Adding an entry whose category and name already exist
// returns the existing one, so a view that registers twice does not duplicate rows (asking for it with
// another type is a programming error). The panel is shown only when asked for: Show/Toggle (F1 in
// the window).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

enum class DebugEntryKind { Bool, Int, Float, Text, Button, Info };

template <class T>
class DebugOption {
 public:
  DebugOption(std::string category, std::string name, T defaultValue, T min = {}, T max = {})
      : category_(std::move(category)), name_(std::move(name)), value_(defaultValue), default_(defaultValue), min_(min), max_(max) {}

  // Raised after a change of value, with the new value.
  Signal<const T&> Changed;

  const std::string& Category() const { return category_; }
  const std::string& Name() const { return name_; }
  // The value; a bound option reads its model each time.
  T Value() const { return get_ ? get_() : value_; }
  const T& Default() const { return default_; }
  const T& Min() const { return min_; }
  const T& Max() const { return max_; }
  void Set(T value) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
      if (min_ < max_) value = value < min_ ? min_ : (value > max_ ? max_ : value);
    if (value == Value()) return;
    if (set_) set_(value);
    value_ = std::move(value);
    Changed(value_);
  }
  void Reset() { Set(default_); }
  // Makes the option a view of a value kept elsewhere (a game's own options model): Value() reads
  // through `get` and Set writes through `set`, so the panel and the model never disagree.
  void Bind(std::function<T()> get, std::function<void(const T&)> set) {
    get_ = std::move(get);
    set_ = std::move(set);
  }

 private:
  std::string category_;
  std::string name_;
  T value_;
  T default_;
  T min_;
  T max_;
  std::function<T()> get_;
  std::function<void(const T&)> set_;
};

class DebugOptions {
 public:
  struct Entry {
    DebugEntryKind kind;
    std::string category;
    std::string name;
    std::variant<std::monostate, std::shared_ptr<DebugOption<bool>>, std::shared_ptr<DebugOption<int>>,
                 std::shared_ptr<DebugOption<float>>, std::shared_ptr<DebugOption<std::string>>>
        option;
    std::function<void()> action;       // Button
    std::function<std::string()> info;  // Info: read each time the panel draws
  };

  DebugOption<bool>& AddBool(std::string category, std::string name, bool defaultValue);
  // min == max means unbounded.
  DebugOption<int>& AddInt(std::string category, std::string name, int defaultValue, int min = 0, int max = 0);
  DebugOption<float>& AddFloat(std::string category, std::string name, float defaultValue, float min = 0, float max = 0);
  DebugOption<std::string>& AddText(std::string category, std::string name, std::string defaultValue);
  void AddButton(std::string category, std::string name, std::function<void()> action);
  void AddInfo(std::string category, std::string name, std::function<std::string()> info);

  // Runs a button's action; false when there is no such button.
  bool Press(std::string_view category, std::string_view name);
  const Entry* Find(std::string_view category, std::string_view name) const;

  // Categories in the order of their first entry.
  std::vector<std::string> Categories() const;
  std::vector<const Entry*> EntriesIn(std::string_view category) const;
  std::size_t Size() const { return entries_.size(); }

  bool Visible() const { return visible_; }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }
  void Toggle() { visible_ = !visible_; }

 private:
  template <class T>
  DebugOption<T>& Add(DebugEntryKind kind, std::string category, std::string name, T defaultValue, T min, T max);
  Entry* FindMutable(std::string_view category, std::string_view name);

  std::vector<Entry> entries_;
  bool visible_ = false;
};

}  // namespace engine
