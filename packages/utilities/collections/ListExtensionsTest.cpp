/*
 * Checks the list helpers, the probability type and the float range against controlled random
 * sources. ScriptedRandom replays queued or extreme answers and records the integer draws asked of
 * it, so a test can assert how many draws were taken and with what bounds. SeededRandom serves
 * where a fixed sequence or a spread of real values is wanted.
 */
#include "utilities/collections/ListExtensions.h"

#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/ScriptedRandom.h"
#include "utilities/collections/Probability.h"
#include "utilities/collections/RangeFloat.h"

namespace BW::Utilities {
namespace {

using engine::ScriptedRandom;

TEST(ListExtensionsTest, SeededShuffleDealsThePinnedPermutation) {
  // Saved bot orders depend on this exact sequence; a change here changes every player's league.
  std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  engine::SeededRandom random(20240611);
  Shuffle(list, random);
  EXPECT_EQ(list, (std::vector<int>{2, 3, 9, 0, 7, 5, 8, 4, 1, 6}));
}

// With the highest answers the offsets are 2, 1 and 0: a b c becomes c b a, then c a b, and the
// last step swaps nothing. With the lowest answers every offset is 0 and the order stays.
TEST(ListExtensionsTest, ShuffleTakesOneDrawPerElementAndSwapsForward) {
  struct Case {
    ScriptedRandom::EmptyAnswer answer;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{ScriptedRandom::EmptyAnswer::Lowest, {"a", "b", "c"}},
                        Case{ScriptedRandom::EmptyAnswer::Highest, {"c", "a", "b"}}}) {
    ScriptedRandom random(c.answer);
    std::vector<std::string> list = {"a", "b", "c"};
    Shuffle(list, random);
    EXPECT_EQ(list, c.expected);
    ASSERT_EQ(random.IntCalls().size(), 3u);
    EXPECT_EQ(random.IntCalls()[0].max, 3);
    EXPECT_EQ(random.IntCalls()[2].max, 1);  // the last draw is always 0, but it is taken
  }

  // The empty list asks for nothing and the single element still costs one draw, hence one call in
  // total.
  ScriptedRandom random;
  std::vector<int> empty;
  Shuffle(empty, random);
  std::vector<int> one = {7};
  Shuffle(one, random);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(random.IntCalls().size(), 1u);
}

TEST(ListExtensionsTest, GetRandomItem) {
  ScriptedRandom random;
  std::vector<int> one = {5};
  EXPECT_EQ(GetRandomItem(one, random), 5);
  EXPECT_TRUE(random.IntCalls().empty());

  std::vector<int> three = {5, 6, 7};
  random.QueueInt(2);
  int index = -1;
  EXPECT_EQ(GetRandomItem(three, random, index), 7);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(random.IntCalls().back().max, 3);

  std::vector<int> none;
  engine::SeededRandom seeded(1);
  // The unary plus turns each captureless lambda into a plain function pointer. Both then have one
  // type, which the braced list needs for its element type to be deduced.
  const auto emptyDraws = {+[](std::vector<int>& list, ScriptedRandom& scripted, engine::SeededRandom&) {
                             GetRandomItem(list, scripted);
                           },
                           +[](std::vector<int>& list, ScriptedRandom&, engine::SeededRandom& seededRandom) {
                             GetRandomItem(list, seededRandom);
                           }};
  for (const auto draw : emptyDraws) {
    try {
      draw(none, random, seeded);
      FAIL() << "an empty list has no item";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "List needs at least one entry to call Random()");
    }
  }
}

TEST(ListExtensionsTest, MoveItemCountsTheTargetAfterRemoval) {
  std::vector<char> list = {'a', 'b', 'c', 'd'};
  // Taking out 'a' leaves b c d, and index 2 of that shorter list lies before 'd'.
  MoveItem(list, 0, 2);
  EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'a', 'd'}));
  MoveItem(list, 3, 0);
  EXPECT_EQ(list, (std::vector<char>{'d', 'b', 'c', 'a'}));
}

TEST(ListExtensionsTest, EnqueueRangeKeepsOrder) {
  std::queue<int> queue;
  queue.push(1);
  EnqueueRange(queue, std::vector<int>{2, 3});
  std::vector<int> drained;
  for (; !queue.empty(); queue.pop()) drained.push_back(queue.front());
  EXPECT_EQ(drained, (std::vector<int>{1, 2, 3}));
}

TEST(ProbabilityTest, ClampsAndNeverFiresAtZero) {
  struct Case {
    float chance;
    float draw;
    bool occurs;
  };
  // 0 and -3 are both stored as -1, which a draw of 0 exceeds; 1.5 becomes 1, which a draw of 1
  // still meets because the comparison includes equality.
  const Case cases[] = {
      {0.0f, 0.0f, false}, {-3.0f, 0.0f, false}, {1.5f, 1.0f, true},
      {0.25f, 0.25f, true}, {0.25f, 0.2501f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    ScriptedRandom random;
    random.QueueFloat(c.draw);
    EXPECT_EQ(Probability::Of(c.chance).EventOccur(random), c.occurs);
  }
  ScriptedRandom random;
  // The drawn chance of 0 goes through Of() as well, so it too ends as -1.
  random.QueueFloat(0.0f);
  EXPECT_EQ(Probability::Random(random, 0.0f, 0.5f).Chance(), -1.0f);
}

TEST(RangeFloatTest, DrawsInsideTheRange) {
  engine::SeededRandom random(3);
  const RangeFloat range(2.0f, 4.0f);
  EXPECT_FLOAT_EQ(range.Length(), 2.0f);
  for (int i = 0; i < 100; ++i) {
    const float value = range.GetRandom(random);
    EXPECT_GE(value, 2.0f);
    EXPECT_LE(value, 4.0f);
  }
}

}  // namespace
}  // namespace BW::Utilities
