#include "engine/random/EngineRandom.h"

#include <algorithm>

#include "engine/random/EntropySeed.h"

namespace engine {

EngineRandom::EngineRandom(std::uint64_t seed) : bits_(seed) {}

EngineRandom EngineRandom::FromEntropy() { return EngineRandom(EntropySeed()); }

int EngineRandom::Range(int min, int max) { return bits_.Between(min, max); }

float EngineRandom::Range(float min, float max) {
  const float unit = bits_.UnitClosed();
  // min + (max - min) * 1 can round past max; the clamp keeps the range closed and exact at its ends.
  return std::clamp(min + (max - min) * unit, std::min(min, max), std::max(min, max));
}

float EngineRandom::Value() { return bits_.UnitClosed(); }

}  // namespace engine
