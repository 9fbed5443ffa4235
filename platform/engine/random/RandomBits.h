#pragma once
// Our own generator core and range mapping. The standard distributions give different numbers on
// different library versions, and seeds are persisted in saves, so every mapping here is fixed.

#include <cstdint>

namespace engine {

// SplitMix64: spreads one 64-bit seed into well-mixed state words.
class SplitMix64 {
 public:
  explicit constexpr SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();

 private:
  std::uint64_t state_;
};

// Xoshiro256StarStar: the 64-bit generator behind every engine random source. Seeded through
// SplitMix64, so any seed (0 included) gives a valid state.
class Xoshiro256StarStar {
 public:
  explicit Xoshiro256StarStar(std::uint64_t seed);
  std::uint64_t Next();

  // Unbiased integer in [0, bound) by Lemire's multiply-and-reject; 0 when bound is 0.
  std::uint32_t Below(std::uint32_t bound);
  // Unbiased integer in [min, max); min when max <= min. Works for the full int range.
  std::int32_t Between(std::int32_t min, std::int32_t max);
  // [0, 1) with 53 random bits.
  double UnitHalfOpen();
  // [0, 1] closed, on a 2^24 - 1 grid so that both 0 and 1 come up.
  float UnitClosed();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
