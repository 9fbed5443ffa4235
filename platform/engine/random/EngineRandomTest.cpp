/*
 * Drives EngineRandom from fixed seeds, so a failure repeats exactly: one test interleaves int,
 * float and unit draws and checks their bounds, the other compares two generators in step.
 */
#include "engine/random/EngineRandom.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EngineRandomTest, RangesHaveTheEngineBounds) {
  EngineRandom random(99);
  bool sawMin = false;
  bool sawLast = false;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 2);
    sawMin |= value == -2;
    sawLast |= value == 1;
    const float f = random.Range(0.25f, 0.5f);
    ASSERT_GE(f, 0.25f);
    ASSERT_LE(f, 0.5f);
    const float reversed = random.Range(3.0f, -3.0f);
    ASSERT_GE(reversed, -3.0f);
    ASSERT_LE(reversed, 3.0f);
    const float unit = random.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  // An empty or reversed int span returns min without using a draw, whereas the reversed float
  // range above is still sampled between its ends.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(EngineRandomTest, SameSeedSameDraws) {
  EngineRandom first(5);
  EngineRandom second(5);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(first.Range(0, 1000), second.Range(0, 1000));
    EXPECT_EQ(first.Value(), second.Value());
  }
}

}  // namespace
}  // namespace engine
