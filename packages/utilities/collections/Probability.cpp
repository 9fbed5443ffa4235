/*
 * Builds chances and tests them against one draw; both factories go through Of(), so the clamping
 * and the -1 for zero are applied in one place.
 */
#include "utilities/collections/Probability.h"

#include <algorithm>

namespace BW::Utilities {

Probability Probability::Of(float chance) {
  const float clamped = std::clamp(chance, 0.0f, 1.0f);
  return Probability(clamped == 0.0f ? -1.0f : clamped);
}

Probability Probability::Random(engine::IRandom& random, float fromChance, float toChance) {
  return Of(random.Range(fromChance, toChance));
}

bool Probability::EventOccur(engine::IRandom& random) const { return random.Value() <= chance_; }

}  // namespace BW::Utilities
