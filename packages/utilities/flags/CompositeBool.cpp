/*
 * Keeps a cached boolean equal to the AND of its dependencies. Adding a dependency, releasing one
 * and a dependency's own Changed signal all lead to Evaluate, which recomputes the value and
 * reports a flip. children_ holds every attached dependency with its connection, while
 * childrenByTarget_ only maps owners to some of them, so a release has to clear both.
 */
#include "utilities/flags/CompositeBool.h"

#include <algorithm>
#include <cassert>

namespace BW::Utilities {

CompositeBool::CompositeBool(bool defaultValue) : defaultValue_(defaultValue), value_(defaultValue) {}

std::shared_ptr<ObservableBool> CompositeBool::GetDependency(bool initialValue) {
  auto dependency = std::make_shared<ObservableBool>();
  // Set before the connection exists, so the initial value causes no evaluation of its own; the
  // Evaluate below covers it.
  dependency->SetValue(initialValue);
  // Scoped: a holder may keep its dependency after the composite is gone.
  children_.push_back({dependency, dependency->Changed.Connect([this] { Evaluate(); })});
  Evaluate();
  return dependency;
}

std::shared_ptr<ObservableBool> CompositeBool::GetDependency(const void* target, bool initialValue) {
  assert(target != nullptr && "a dependency owner cannot be null");
  auto it = childrenByTarget_.find(target);
  if (it == childrenByTarget_.end()) {
    // The inner call attaches the child and evaluates before the owner entry is stored, so a
    // Changed handler running at that moment does not find this owner yet.
    it = childrenByTarget_.emplace(target, GetDependency(initialValue)).first;
  }
  return it->second;
}

void CompositeBool::Release(const void* target) {
  assert(target != nullptr && "a dependency owner cannot be null");
  auto it = childrenByTarget_.find(target);
  if (it == childrenByTarget_.end()) return;
  // Copied before the erase, which destroys the entry's own pointer; the overload below still
  // needs it to find the child.
  const std::shared_ptr<ObservableBool> child = it->second;
  childrenByTarget_.erase(it);
  Release(child);
}

void CompositeBool::Release(const std::shared_ptr<ObservableBool>& child) {
  // Leaving the owner entry behind would hand that owner a detached dependency next time, one whose
  // changes no longer reach the composite.
  std::erase_if(childrenByTarget_, [&](const auto& entry) { return entry.second == child; });
  auto it = std::find_if(children_.begin(), children_.end(), [&](const Child& c) { return c.dependency == child; });
  if (it != children_.end()) {
    // This also drops the scoped connection, so a holder that keeps the dependency can go on
    // switching it without reaching Evaluate.
    children_.erase(it);
  }
  Evaluate();
}

void CompositeBool::Evaluate() {
  const bool old = value_;
  // all_of is true for an empty range, so the empty case is decided first; otherwise a composite
  // with default false would turn true on losing its last dependency. The result is stored before
  // Changed is raised, so handlers read the new value.
  value_ = children_.empty() ? defaultValue_
                             : std::all_of(children_.begin(), children_.end(),
                                           [](const Child& c) { return c.dependency->Value(); });
  if (value_ != old) Changed();
}

}  // namespace BW::Utilities
