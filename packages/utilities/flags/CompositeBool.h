#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "utilities/flags/ObservableBool.h"

namespace BW::Utilities {

// A boolean made of dependencies: true only while every dependency is true, and the default while
// there is none (the banner is visible only while no holder says otherwise). Holders keep their
// dependency and switch it; owners that come and go get one per owner and release it when they stop.
// Main thread only; Changed is raised only when Value() flips.
class CompositeBool {
 public:
  explicit CompositeBool(bool defaultValue = false);
  CompositeBool(const CompositeBool&) = delete;
  CompositeBool& operator=(const CompositeBool&) = delete;

  bool Value() const { return value_; }
  explicit(false) operator bool() const { return value_; }

  // A new anonymous dependency with the given value.
  std::shared_ptr<ObservableBool> GetDependency(bool initialValue = false);
  // The owner's dependency, made on first request; later calls ignore initialValue.
  std::shared_ptr<ObservableBool> GetDependency(const void* target, bool initialValue = false);
  // Drops the owner's dependency; nothing for an owner without one.
  void Release(const void* target);
  // Detaches the dependency (and the owner entry that maps to it); a dependency the composite does
  // not hold only re-evaluates.
  void Release(const std::shared_ptr<ObservableBool>& child);

  engine::Signal<> Changed;

 private:
  struct Child {
    std::shared_ptr<ObservableBool> dependency;
    engine::ScopedConnection connection;
  };
  void Evaluate();

  bool defaultValue_;
  bool value_;
  std::vector<Child> children_;
  std::map<const void*, std::shared_ptr<ObservableBool>> childrenByTarget_;
};

}  // namespace BW::Utilities
