/*
 * Pins down the rules for whole sets with small hand-drawn levels and made-up difficulty curves.
 * Each test walks a table of named cases, so a failure names the case that broke. The last test
 * also sends real levels through Measure before judging them, and so covers the path from drawing
 * to complaint.
 */
#include "LevelSetRules.h"

#include <gtest/gtest.h>

#include "gameplay/LevelText.h"

namespace BW::LevelTools {
namespace {

using Gameplay::LevelFromText;

// Each case is compared with one reference key. The last three change the content of the level,
// and show that the key does not simply match everything of a similar shape.
TEST(LevelSetRules, ALayoutTurnedMirroredOrStartedElsewhereIsTheSame) {
  const std::string key = LayoutKey(LevelFromText({"######", "#S..T#", "#.####", "######"}));
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool same;
  };
  const std::vector<Case> cases = {
      {"start moved", {"######", "#...T#", "#S####", "######"}, true},
      {"mirrored left to right", {"######", "#T..S#", "####.#", "######"}, true},
      {"upside down", {"######", "#.####", "#S..T#", "######"}, true},
      {"turned a quarter", {"####", "#..#", "#.##", "#.##", "#T##", "####"}, true},
      {"the tile elsewhere", {"######", "#S.T.#", "#.####", "######"}, false},
      {"another tile kind", {"######", "#S..C#", "#.####", "######"}, false},
      {"one more floor cell", {"######", "#S..T#", "#..###", "######"}, false},
  };
  for (const Case& c : cases) {
    Gameplay::Level level = LevelFromText(c.rows);
    EXPECT_EQ(LayoutKey(level) == key, c.same) << c.name;
  }
}

TEST(LevelSetRules, MarkedLevelsAreRankedAmongTwentyNeighbours) {
  // 41 levels rising slowly; index 20 sits in the middle, index 0 at the edge.
  std::vector<double> rising;
  // Neighbouring levels differ by 0.1, so the values in the cases below decide exactly how many
  // neighbours are beaten.
  for (int i = 0; i <= 40; ++i) rising.push_back(10 + i * 0.1);
  struct Case {
    const char* name;
    std::size_t index;
    double difficulty;
    int marker;
    bool ok;
  };
  // Index 20 is ranked among 10 to 30, whose values run from 11.0 to 13.0. A value of 12.65 beats
  // indexes 10 to 26 without itself, which is 16 and enough; 12.55 beats one fewer and fails. At
  // index 0 the neighbours are 1 to 20, and 12.5 beats them all.
  const std::vector<Case> cases = {
      {"Hard above all its neighbours", 20, 20, 1, true},
      {"Hard merely at its place in the curve", 20, 12, 1, false},
      {"Hard just beating 16 of 20", 20, 12.65, 1, true},
      {"Hard just beating 15 of 20", 20, 12.55, 1, false},
      {"Hard first level, ranked among the next twenty", 0, 12.5, 1, true},
      {"Bonus below its neighbours", 20, 5, 2, true},
      {"Bonus at its place in the curve", 20, 12, 2, false},
      {"unmarked levels are not ranked", 20, 0, 0, true},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so that one case's value does not stay in the curve of the next.
    std::vector<double> difficulty = rising;
    difficulty[c.index] = c.difficulty;
    const std::string problem = MarkerProblem(difficulty, c.index, c.marker);
    EXPECT_EQ(problem.empty(), c.ok) << c.name << ": " << problem;
  }
}

TEST(LevelSetRules, TileKindsThatDoNotMatterAreNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string solution;
    std::string expected;  // part of the only problem, empty for none
  };
  // Sticky and corner tiles are judged by searching again without them, so their cases need no
  // stored solution; the button and x3 cases do. The corner that saves one swipe turns two swipes
  // into one. The corner that saves two allows RDUR, four swipes, where six are needed without it,
  // and so just reaches the limit.
  const std::vector<Case> cases = {
      {"sticky that is the only way", {"#######", "###.###", "#S.T..#", "#######"}, "", ""},
      {"sticky in nobody's way", {"#######", "#S..T.#", "#######"}, "", "sticky tiles do not matter"},
      {"corner that saves one swipe", {"#####", "#S.C#", "###.#", "#####"}, "", "corner tiles do not matter"},
      {"corner that saves two", {"#####", "#..##", "#.#.#", "#S.C#", "#####"}, "", ""},
      {"button the solution raises", {"#######", "#.#####", "#S.B..#", "#######"}, "RLU", ""},
      {"x3 the solution never reaches", {"######", "#S..X#", "#....#", "######"}, "D", "never uses its x3"},
  };
  // A search that ran out of budget proves nothing either way.
  LevelMeasures undecided;
  undecided.kinds.push_back({"portal", true, false, false, 0, false});
  const auto tooLarge = TileKindProblems(undecided);
  ASSERT_EQ(tooLarge.size(), 1u);
  EXPECT_NE(tooLarge[0].find("too large to search"), std::string::npos) << tooLarge[0];
  // Now the kind itself is decided and would pass, so the one problem expected here can only come
  // from the whole level being too large.
  undecided.kinds[0].decided = true;
  undecided.status = SolveResult::Status::TooLarge;
  EXPECT_EQ(TileKindProblems(undecided).size(), 1u);

  for (const Case& c : cases) {
    const auto problems = TileKindProblems(Measure(LevelFromText(c.rows), c.solution));
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.name;
      EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.name << ": " << problems[0];
    }
  }
}

}  // namespace
}  // namespace BW::LevelTools
