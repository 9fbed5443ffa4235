/*
 * Pins the exact output of one seed, then compares generators with equal and different seeds and
 * draws from empty ranges.
 */
#include "engine/random/SeededRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Seeds are saved with the player's data (weekly bots), so this sequence must never change.
TEST(SeededRandomTest, SequenceForASeedIsPinned) {
  // All draws below advance this one generator, so the expected values hold only for this order
  // and number of calls.
  SeededRandom random(12345);
  EXPECT_EQ(random.Next(), 1597315866);
  EXPECT_EQ(random.Next(), 279270658);
  EXPECT_EQ(random.Next(), 2068745070);
  EXPECT_EQ(random.Next(), 103809605);
  std::vector<int> digits;
  for (int i = 0; i < 6; ++i) digits.push_back(random.Next(10));
  EXPECT_EQ(digits, (std::vector<int>{5, 0, 1, 2, 3, 9}));
  EXPECT_EQ(random.Next(-50, 50), 28);
  EXPECT_EQ(random.Next(-50, 50), 3);
  EXPECT_DOUBLE_EQ(random.NextDouble(), 0.83954059676067816);
}

TEST(SeededRandomTest, EqualSeedsGiveEqualSequencesAndDegenerateRangesGiveTheirStart) {
  SeededRandom first(-8);
  SeededRandom second(-8);
  // Same magnitude, other sign: the seeds differ as bit patterns, so the sequences should too.
  SeededRandom other(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int value = first.Next(1000);
    EXPECT_EQ(value, second.Next(1000));
    // One mismatch in 100 draws is enough, as different sequences may still agree on single
    // values.
    differs |= value != other.Next(1000);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(first.Next(0), 0);
  EXPECT_EQ(first.Next(-5), 0);
  EXPECT_EQ(first.Next(4, 4), 4);
  EXPECT_EQ(first.Next(4, 1), 4);
}

}  // namespace
}  // namespace engine
