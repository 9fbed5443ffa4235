#include "engine/random/SeededRandom.h"

#include <cstdint>

#include "engine/random/EntropySeed.h"

namespace engine {

// The seed's bit pattern is used as is, so negative seeds are as good as positive ones.
SeededRandom::SeededRandom(std::int32_t seed) : bits_(static_cast<std::uint32_t>(seed)) {}

SeededRandom SeededRandom::FromEntropy() {
  return SeededRandom(static_cast<std::int32_t>(EntropySeed() & 0x7FFF'FFFF));
}

std::int32_t SeededRandom::Next() { return bits_.Between(0, INT32_MAX); }
std::int32_t SeededRandom::Next(std::int32_t max) { return bits_.Between(0, max); }
std::int32_t SeededRandom::Next(std::int32_t min, std::int32_t max) { return bits_.Between(min, max); }
double SeededRandom::NextDouble() { return bits_.UnitHalfOpen(); }

}  // namespace engine
