#pragma once
// Keeps prizes the game no longer gives out of the safe: those paid into "x3_hint".

#include <memory>

#include "economy/SafeState.h"
#include "economy/safe/SafeSettings.h"

namespace BW::Economy {

class SafeAwardsValidator {
 public:
  explicit SafeAwardsValidator(std::shared_ptr<const SafeAwardsSettings> settings) : settings_(std::move(settings)) {}

  // A forbidden second prize is replaced by the first fallback prize, keeping its hits; in first or
  // third place it is a settings error (std::logic_error). A state without prizes is left alone.
  void Validate(SafeState& state) const;

 private:
  std::shared_ptr<const SafeAwardsSettings> settings_;
};

}  // namespace BW::Economy
