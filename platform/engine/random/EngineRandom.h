#pragma once

#include <cstdint>

#include "engine/random/IRandom.h"
#include "engine/random/RandomBits.h"

namespace engine {

// EngineRandom: the production IRandom over Xoshiro256StarStar. Seed it for a reproducible run
// (headless play, benchmarks); FromEntropy() for the shipped game. Main thread only.
class EngineRandom final : public IRandom {
 public:
  explicit EngineRandom(std::uint64_t seed);
  // Seeded from the OS entropy source and the clock.
  static EngineRandom FromEntropy();

  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override;

 private:
  Xoshiro256StarStar bits_;
};

}  // namespace engine
