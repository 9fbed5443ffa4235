/*
 * Runs one script through both modes: queued draws come out first, empty queues then answer at the
 * chosen end, and the call log is checked last.
 */
#include "engine/random/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ScriptedRandomTest, HandsOutQueuedValuesThenAnswersAtTheChosenEnd) {
  ScriptedRandom random;
  random.QueueInt(4);
  random.QueueFloat(0.75f);
  random.QueueFloat(2.5f);
  EXPECT_EQ(random.Range(0, 10), 4);
  EXPECT_EQ(random.Value(), 0.75f);
  EXPECT_EQ(random.Range(0.0f, 5.0f), 2.5f);
  EXPECT_TRUE(random.QueuesEmpty());

  EXPECT_EQ(random.Range(3, 10), 3);
  EXPECT_EQ(random.Range(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(random.Value(), 0.0f);

  random.SetEmptyAnswer(ScriptedRandom::EmptyAnswer::Highest);
  EXPECT_EQ(random.Range(3, 10), 9);
  // With nothing between min and max the answer is min, not max - 1, which would be 2.
  EXPECT_EQ(random.Range(3, 3), 3);
  EXPECT_EQ(random.Range(1.0f, 2.0f), 2.0f);
  EXPECT_EQ(random.Value(), 1.0f);

  // One queued int draw and three unqueued ones; index 2 is the second (3, 10) draw.
  ASSERT_EQ(random.IntCalls().size(), 4u);
  EXPECT_EQ(random.IntCalls()[2].max, 10);
  EXPECT_EQ(random.FloatCalls().size(), 3u);
  EXPECT_EQ(random.ValueCalls(), 3);
}

}  // namespace
}  // namespace engine
