#pragma once
// A switcher a view keeps as a member to show one of several named looks. Each value of the
// enumeration T lists the nodes shown, the pictures and colours set and the controls made clickable
// in that look; setting Current shows exactly that look and turns off what only the other looks
// show. The tables are filled by the template function that builds the view.
//
// Only the chosen look's pictures and colours are written; nothing resets the others'. The first
// SetCurrent always applies (even the enumeration's default); later ones only when the value changes.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace BW::Ui {

template <class T>
class StateView {
  static_assert(std::is_enum_v<T>, "a state view switches between the values of an enumeration");

 public:
  struct StateImage {
    engine::Ref<engine::Image> Image;
    std::string Sprite;
  };
  struct StateColor {
    engine::Ref<engine::Graphic> Target;
    glm::vec4 Color{1, 1, 1, 1};
  };
  // Equal when both point at the same control; hashed by it (0 without one).
  struct StateInteractable {
    engine::Ref<engine::Selectable> Target;
    bool operator==(const StateInteractable& other) const { return Target.Get() == other.Target.Get(); }
    std::size_t Hash() const { return Target ? std::hash<const engine::Selectable*>{}(Target.Get()) : 0; }
  };
  struct State {
    T Name{};
    std::vector<engine::Ref<engine::Node>> Objects;
    std::vector<StateImage> Images;
    std::vector<StateColor> Colors;
    std::vector<StateInteractable> Interactables;
  };

  std::vector<State> States;

  // The last value set; the enumeration's default before any.
  T Current() const { return current_; }
  void SetCurrent(T value);

 private:
  // The first state named `value`, or nullptr; later ones sharing the name are left alone.
  const State* Find(T value) const;
  // Turns off, once each, what the states not named `value` list in `list`, except what `keep` holds.
  template <class Entry, class Get, class Off>
  void TurnOffOthers(T value, std::vector<Entry> State::*list, const std::vector<Entry>& keep, Get get, Off off) const;

  T current_{};
  bool initialized_ = false;
};

template <class T>
const typename StateView<T>::State* StateView<T>::Find(T value) const {
  for (const State& state : States)
    if (state.Name == value) return &state;
  return nullptr;
}

template <class T>
template <class Entry, class Get, class Off>
void StateView<T>::TurnOffOthers(T value, std::vector<Entry> State::*list, const std::vector<Entry>& keep, Get get,
                                 Off off) const {
  // Lists are a handful of entries long, so plain scans beat building sets.
  std::vector<decltype(get(keep.front()))> done;
  for (const auto& entry : keep) done.push_back(get(entry));
  for (const State& state : States) {
    if (state.Name == value) continue;
    for (const Entry& entry : state.*list) {
      auto* item = get(entry);
      if (!item || std::find(done.begin(), done.end(), item) != done.end()) continue;
      done.push_back(item);
      off(*item);
    }
  }
}

template <class T>
void StateView<T>::SetCurrent(T value) {
  if (initialized_ && value == current_) return;
  current_ = value;
  initialized_ = true;

  const State* target = Find(value);
  static const std::vector<engine::Ref<engine::Node>> kNoObjects;
  static const std::vector<StateInteractable> kNoControls;
  const auto& show = target ? target->Objects : kNoObjects;
  const auto& enable = target ? target->Interactables : kNoControls;

  auto nodeOf = [](const engine::Ref<engine::Node>& ref) { return ref.Get(); };
  auto controlOf = [](const StateInteractable& entry) { return entry.Target.Get(); };

  TurnOffOthers(value, &State::Objects, show, nodeOf, [](engine::Node& node) { node.SetActive(false); });
  for (const auto& ref : show)
    if (engine::Node* node = ref.Get()) node->SetActive(true);

  if (target) {
    for (const StateImage& entry : target->Images)
      if (engine::Image* image = entry.Image.Get()) image->sprite = entry.Sprite;
    for (const StateColor& entry : target->Colors)
      if (engine::Graphic* graphic = entry.Target.Get()) graphic->color = entry.Color;
  }

  TurnOffOthers(value, &State::Interactables, enable, controlOf,
                [](engine::Selectable& control) { control.SetInteractable(false); });
  for (const StateInteractable& entry : enable)
    if (engine::Selectable* control = entry.Target.Get()) control->SetInteractable(true);
}

}  // namespace BW::Ui
