/*
 * Pins the edge cases of the factor helpers: signs, zeros, 32-bit wrap-around and the border
 * between cached and computed lists.
 */
#include "utilities/math/MathUtils.h"

#include <climits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace BW::Utilities {
namespace {

TEST(MathUtilsTest, GreatestCommonFactorKeepsTheDividendSign) {
  struct Case {
    int a, b, expected;
  };
  // For (4, -6) the pairs run (-6, 4), (4, -2), (-2, 0), so the result is -2; (-4, 6) ends in 2
  // the same way.
  for (const Case& c : {Case{12, 18, 6}, Case{7, 0, 7}, Case{0, 5, 5}, Case{4, -6, -2}, Case{-4, 6, 2},
                        Case{INT_MIN, -1, -1}}) {
    EXPECT_EQ(MathUtils::GreatestCommonFactor(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
}

TEST(MathUtilsTest, LeastCommonMultiplierWrapsIn32BitsAndNeverTraps) {
  struct Case {
    int a, b, expected;
  };
  // 65536 * 65537 is 2^32 + 65536, which leaves 65536 in 32 bits.
  for (const Case& c : {Case{4, 6, 12}, Case{0, 0, 0}, Case{0, 5, 0}, Case{65536, 65537, 65536},
                        Case{INT_MIN, -1, INT_MIN}, Case{-1, INT_MIN, INT_MIN}, Case{INT_MIN, INT_MIN, INT_MIN}}) {
    EXPECT_EQ(MathUtils::LeastCommonMultiplier(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
}

TEST(MathUtilsTest, FindAllFactorsFromTheCacheAndBeyond) {
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(MathUtils::FindAllFactors(12), (V{1, 2, 3, 4, 6, 12}));
  EXPECT_EQ(MathUtils::FindAllFactors(0), V{});
  EXPECT_EQ(MathUtils::FindAllFactors(1), V{1});
  // 199 is the last number served from the table and 200 the first one computed on demand.
  EXPECT_EQ(MathUtils::FindAllFactors(199), (V{1, 199}));
  EXPECT_EQ(MathUtils::FindAllFactors(200), (V{1, 2, 4, 5, 8, 10, 20, 25, 40, 50, 100, 200}));
  EXPECT_THROW(MathUtils::FindAllFactors(-1), std::out_of_range);
}

}  // namespace
}  // namespace BW::Utilities
