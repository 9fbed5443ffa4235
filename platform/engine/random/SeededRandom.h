#pragma once

#include <cstdint>

#include "engine/random/RandomBits.h"

namespace engine {

// SeededRandom: a generator whose sequence is fixed by its seed on every build and platform, for
// anything whose randomness is saved (bot seeds, generated schedules). Not thread-safe.
class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);
  // Seeded from the OS entropy source and the clock, for a caller that draws a fresh seed.
  static SeededRandom FromEntropy();

  // Uniform in [0, INT32_MAX).
  std::int32_t Next();
  // Uniform in [0, max); 0 when max <= 0.
  std::int32_t Next(std::int32_t max);
  // Uniform in [min, max); min when max <= min.
  std::int32_t Next(std::int32_t min, std::int32_t max);
  // Uniform in [0, 1).
  double NextDouble();

 private:
  Xoshiro256StarStar bits_;
};

}  // namespace engine
