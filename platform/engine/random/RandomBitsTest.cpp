/*
 * Pins the generators to known outputs, then checks the integer and unit mappings by sampling.
 * Seeds are fixed, so the statistical checks give the same result on each run and fail only when
 * the code changes.
 */
#include "engine/random/RandomBits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace engine {
namespace {

TEST(RandomBitsTest, GeneratorsMatchTheirReferenceOutputs) {
  // First SplitMix64 output for seed 0, as published with the algorithm.
  SplitMix64 mixer(0);
  EXPECT_EQ(mixer.Next(), 0xE220'A839'7B1D'CDAFULL);
  EXPECT_EQ(mixer.Next(), 0x6E78'9E6A'A1B9'65F4ULL);
  Xoshiro256StarStar bits(0);
  // Depends on all of the seeding as well as Next, since the state is four SplitMix64 outputs for
  // seed 0.
  EXPECT_EQ(bits.Next(), 0x99EC'5F36'CB75'F2B4ULL);
}

TEST(RandomBitsTest, BetweenStaysInsideHalfOpenRangesIncludingTheExtremes) {
  struct Case {
    std::int32_t min;
    std::int32_t max;
  };
  const Case cases[] = {{0, 1}, {-3, 3}, {5, 7}, {INT32_MIN, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}, {INT32_MIN, 0}};
  Xoshiro256StarStar bits(42);
  for (const auto& c : cases) {
    std::int32_t lowest = INT32_MAX;
    std::int32_t highest = INT32_MIN;
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t value = bits.Between(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    // Only narrow spans can be expected to hit both ends in 2000 draws; {-3, 3} must yield -3 and
    // 2, while the two wide cases get bounds checks alone.
    if (static_cast<std::int64_t>(c.max) - c.min <= 6) {
      EXPECT_EQ(lowest, c.min) << "every value of a small range comes up";
      EXPECT_EQ(highest, c.max - 1);
    }
  }
  EXPECT_EQ(bits.Between(7, 7), 7);
  EXPECT_EQ(bits.Between(7, -7), 7);
  EXPECT_EQ(bits.Below(0), 0u);
}

TEST(RandomBitsTest, BelowIsUnbiasedWhereAModuloMappingWouldNotBe) {
  // With a bound of 3 * 2^30, "draw % bound" lands below 2^30 half the time instead of a third.
  constexpr std::uint32_t kBound = 3U << 30;
  // For this bound the rejection threshold is 2^30, so about a quarter of the draws are retried
  // and the loop in Below really runs.
  Xoshiro256StarStar bits(7);
  int low = 0;
  constexpr int kDraws = 30'000;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint32_t value = bits.Below(kBound);
    ASSERT_LT(value, kBound);
    low += value < (1U << 30);
  }
  // The tolerance is far wider than the sampling noise of about 0.003, yet far from the 0.5 of a
  // biased mapping.
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomBitsTest, UnitRangesStayInsideTheirBounds) {
  Xoshiro256StarStar bits(3);
  double halfOpenSum = 0;
  for (int i = 0; i < 10'000; ++i) {
    const double halfOpen = bits.UnitHalfOpen();
    ASSERT_GE(halfOpen, 0.0);
    ASSERT_LT(halfOpen, 1.0);
    halfOpenSum += halfOpen;
    const float closed = bits.UnitClosed();
    ASSERT_GE(closed, 0.0f);
    ASSERT_LE(closed, 1.0f);
  }
  EXPECT_NEAR(halfOpenSum / 10'000, 0.5, 0.02);
}

}  // namespace
}  // namespace engine
