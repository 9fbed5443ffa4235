#pragma once

#include "engine/core/Signal.h"

namespace BW::Utilities {

// A boolean that announces when it flips; setting the value it already has is silent.
class ObservableBool {
 public:
  ObservableBool() = default;
  ObservableBool(const ObservableBool&) = delete;
  ObservableBool& operator=(const ObservableBool&) = delete;

  bool Value() const { return value_; }
  // Stores the value and raises Changed, unless it is the current one.
  void SetValue(bool value) {
    if (value == value_) return;
    value_ = value;
    Changed();
  }
  explicit(false) operator bool() const { return value_; }

  engine::Signal<> Changed;

 private:
  bool value_ = false;
};

}  // namespace BW::Utilities
