/*
 * Keeps an ordered list of debug entries and finds them by a linear search on the pair of category
 * and name. The typed adders go through one template that returns a reference to a shared option,
 * while buttons and information entries keep callbacks in the entry itself. Adding under an
 * existing pair reuses that entry instead of appending. Lookups hand out pointers into the list,
 * so those hold only until the next entry is appended.
 */
#include "engine/debug/DebugOptions.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

DebugOptions::Entry* DebugOptions::FindMutable(std::string_view category, std::string_view name) {
  for (auto& e : entries_)
    if (e.category == category && e.name == name) return &e;
  return nullptr;
}

const DebugOptions::Entry* DebugOptions::Find(std::string_view category, std::string_view name) const {
  // Casting const away modifies nothing: FindMutable only compares, and the result goes back out
  // as const.
  return const_cast<DebugOptions*>(this)->FindMutable(category, name);
}

template <class T>
DebugOption<T>& DebugOptions::Add(DebugEntryKind kind, std::string category, std::string name, T defaultValue, T min, T max) {
  // A repeated add keeps the option's current value, default and range; the ones passed now are
  // dropped.
  if (Entry* existing = FindMutable(category, name)) {
    // Null when the entry holds an option of another type, or no option at all, as a button does.
    auto* option = std::get_if<std::shared_ptr<DebugOption<T>>>(&existing->option);
    if (!option) throw std::logic_error("Debug option " + category + "/" + name + " was added with another type");
    return **option;
  }
  // Category and name are copied here because the next statement moves them into the entry. The
  // option has its own heap allocation, so the returned reference survives entries_ reallocating.
  auto option = std::make_shared<DebugOption<T>>(category, name, std::move(defaultValue), std::move(min), std::move(max));
  entries_.push_back({kind, std::move(category), std::move(name), option, nullptr, nullptr});
  return *option;
}

DebugOption<bool>& DebugOptions::AddBool(std::string category, std::string name, bool defaultValue) {
  return Add<bool>(DebugEntryKind::Bool, std::move(category), std::move(name), defaultValue, false, false);
}

DebugOption<int>& DebugOptions::AddInt(std::string category, std::string name, int defaultValue, int min, int max) {
  return Add<int>(DebugEntryKind::Int, std::move(category), std::move(name), defaultValue, min, max);
}

DebugOption<float>& DebugOptions::AddFloat(std::string category, std::string name, float defaultValue, float min, float max) {
  return Add<float>(DebugEntryKind::Float, std::move(category), std::move(name), defaultValue, min, max);
}

DebugOption<std::string>& DebugOptions::AddText(std::string category, std::string name, std::string defaultValue) {
  return Add<std::string>(DebugEntryKind::Text, std::move(category), std::move(name), std::move(defaultValue), {}, {});
}

void DebugOptions::AddButton(std::string category, std::string name, std::function<void()> action) {
  if (Entry* existing = FindMutable(category, name)) {
    existing->action = std::move(action);
    return;
  }
  entries_.push_back({DebugEntryKind::Button, std::move(category), std::move(name), {}, std::move(action), nullptr});
}

void DebugOptions::AddInfo(std::string category, std::string name, std::function<std::string()> info) {
  if (Entry* existing = FindMutable(category, name)) {
    existing->info = std::move(info);
    return;
  }
  entries_.push_back({DebugEntryKind::Info, std::move(category), std::move(name), {}, nullptr, std::move(info)});
}

bool DebugOptions::Press(std::string_view category, std::string_view name) {
  Entry* e = FindMutable(category, name);
  // Calling an empty std::function would throw, so a button without an action reports false
  // instead.
  if (!e || e->kind != DebugEntryKind::Button || !e->action) return false;
  // A copy: the action may replace or add entries.
  auto action = e->action;
  action();
  return true;
}

std::vector<std::string> DebugOptions::Categories() const {
  std::vector<std::string> out;
  // The first sighting fixes the position: entries in Ball, Levels, Ball give Ball, Levels.
  for (const auto& e : entries_)
    if (std::find(out.begin(), out.end(), e.category) == out.end()) out.push_back(e.category);
  return out;
}

std::vector<const DebugOptions::Entry*> DebugOptions::EntriesIn(std::string_view category) const {
  std::vector<const Entry*> out;
  for (const auto& e : entries_)
    if (e.category == category) out.push_back(&e);
  return out;
}

}  // namespace engine
