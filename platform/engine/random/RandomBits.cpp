/*
 * Turns a 64-bit seed into a stream of words and maps them to bounded integers and unit floats.
 * SplitMix64 fills the four state words, Next advances them, and the mappings keep the high bits.
 * A changed constant, shift or draw count alters what a given seed reproduces.
 */
#include "engine/random/RandomBits.h"

namespace engine {
namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

std::uint64_t SplitMix64::Next() {
  std::uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
  return z ^ (z >> 31);
}

Xoshiro256StarStar::Xoshiro256StarStar(std::uint64_t seed) {
  SplitMix64 mixer(seed);
  for (auto& word : s_) word = mixer.Next();
}

std::uint64_t Xoshiro256StarStar::Next() {
  const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  // Taken before s_[1] is overwritten below; the updates depend on this order.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

std::uint32_t Xoshiro256StarStar::Below(std::uint32_t bound) {
  if (bound == 0) return 0;
  // The upper half of the output is the stronger half of xoshiro's bits.
  auto draw = [this] { return static_cast<std::uint32_t>(Next() >> 32); };
  std::uint64_t product = static_cast<std::uint64_t>(draw()) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    // Unsigned negation gives 2^32 - bound, so threshold is 2^32 mod bound. For bound 3 it is 1,
    // and only low == 0 is redrawn.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(draw()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::int32_t Xoshiro256StarStar::Between(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // Widening avoids signed overflow: INT32_MIN to INT32_MAX spans 2^32 - 1, which still fits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(Below(span)));
}

double Xoshiro256StarStar::UnitHalfOpen() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

float Xoshiro256StarStar::UnitClosed() {
  constexpr std::uint32_t kTop = (1U << 24) - 1;
  return static_cast<float>(static_cast<std::uint32_t>(Next() >> 40)) / static_cast<float>(kTop);
}

}  // namespace engine
