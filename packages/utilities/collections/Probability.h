#pragma once

#include "engine/random/IRandom.h"

namespace BW::Utilities {

// The chance of an event in [0, 1]; a chance of 0 is kept as -1 so that even a draw of exactly 0
// does not make it happen.
class Probability {
 public:
  // Clamps to [0, 1].
  static Probability Of(float chance);
  // A chance drawn from the closed range, then stored as Of() does.
  static Probability Random(engine::IRandom& random, float fromChance, float toChance);

  float Chance() const { return chance_; }
  // One draw in [0, 1]; true when it is at most the chance.
  bool EventOccur(engine::IRandom& random) const;

 private:
  explicit Probability(float chance) : chance_(chance) {}
  float chance_;
};

}  // namespace BW::Utilities
