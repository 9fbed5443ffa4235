#pragma once

#include <algorithm>

#include "engine/random/SeededRandom.h"

namespace BW::Utilities {

// A float interval with a seeded draw inside it.
struct RangeFloat {
  float Start = 0;
  float End = 0;

  RangeFloat() = default;
  RangeFloat(float start, float end) : Start(start), End(end) {}

  float Length() const { return End - Start; }
  // Start + Length() * NextDouble(), the fraction clamped to [0, 1] after narrowing to float.
  float GetRandom(engine::SeededRandom& random) const {
    return Start + (End - Start) * std::clamp(static_cast<float>(random.NextDouble()), 0.0f, 1.0f);
  }
};

}  // namespace BW::Utilities
