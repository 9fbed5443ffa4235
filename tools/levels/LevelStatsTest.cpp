#include "LevelStats.h"

#include <gtest/gtest.h>

#include "gameplay/LevelText.h"

namespace BW::LevelTools {
namespace {

using Gameplay::LevelFromText;

TEST(LevelStats, TellsWhatEachTileKindDoes) {
  // Only the sticky tile stops the ball under the side branch; the corner merely turns the ball up
  // the right arm, which a plain stop at the wall would do in more swipes.
  const auto needed = Measure(LevelFromText({"#######", "###.###", "#S.T..#", "#######"}), "");
  EXPECT_EQ(needed.status, SolveResult::Status::Solved);
  EXPECT_EQ(needed.optimum, 4);  // R U D R
  ASSERT_EQ(needed.kinds.size(), 1u);
  EXPECT_FALSE(needed.kinds[0].solvableWithout);

  const auto shortcut = Measure(LevelFromText({"#####", "#..##", "#.#.#", "#S.C#", "#####"}), "");
  ASSERT_EQ(shortcut.kinds.size(), 1u);
  EXPECT_EQ(shortcut.kinds[0].kind, "corner");
  EXPECT_TRUE(shortcut.kinds[0].solvableWithout);

  // The button rises once the ball has crossed it and moves on; the x3 tile lets out its balls.
  const auto timed = Measure(LevelFromText({"#######", "#.#####", "#S.B..#", "#######"}), "RLU");
  ASSERT_EQ(timed.kinds.size(), 1u);
  EXPECT_TRUE(timed.kinds[0].used);
  EXPECT_EQ(timed.optimum, 3);
  const auto x3 = Measure(LevelFromText({"######", "#S.X.#", "#....#", "######"}), "RD");
  ASSERT_EQ(x3.kinds.size(), 1u);
  EXPECT_TRUE(x3.kinds[0].used);
  const auto unused = Measure(LevelFromText({"######", "#S..X#", "#....#", "######"}), "D");
  EXPECT_FALSE(unused.kinds[0].used);
}

TEST(LevelStats, DifficultyRisesWithEveryMeasure) {
  const double base = Difficulty(5, 100, 0.0, 1.5);
  EXPECT_DOUBLE_EQ(base, 5 + 4 + 0 + 1);
  EXPECT_GT(Difficulty(6, 100, 0.0, 1.5), base);
  EXPECT_GT(Difficulty(5, 1000, 0.0, 1.5), base);
  EXPECT_GT(Difficulty(5, 100, 0.2, 1.5), base);
  EXPECT_GT(Difficulty(5, 100, 0.0, 2.0), base);
}

}  // namespace
}  // namespace BW::LevelTools
