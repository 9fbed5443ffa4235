/*
 * Tests the level tools on small levels drawn as text, a character to a cell, with x to the right
 * and y up from the bottom row. Solver results are replayed in the model, rule and check problems
 * are matched by a part of their message, the generator runs twice on one seed, and the set check
 * reads a temporary folder of level files. Where a problem's text is read, the list is first
 * asserted to hold it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelPlay.h"
#include "LevelRules.h"
#include "LevelSets.h"
#include "LevelSolver.h"
#include "gameplay/LevelText.h"

namespace BW::LevelTools {
namespace {

using Gameplay::Level;
using Gameplay::LevelFromText;

TEST(LevelSolver, FindsAShortestSolutionThatTheModelCompletes) {
  // The sticky tile at (2, 3) and the corner at (4, 1) make the only way round: R (turning Up at the
  // corner), L (stopping on the sticky tile), L, D.
  const Level level = LevelFromText({"######", "#.T..#", "#.##.#", "#S..C#", "######"});
  const auto result = Solve(level);
  ASSERT_EQ(result.status, SolveResult::Status::Solved);
  EXPECT_EQ(result.moves.size(), 4u) << result.moves;
  EXPECT_TRUE(Replay(level, result.moves, SwipePace::AsSoonAsStill, 1).complete);
  // RL ends on the sticky tile at (2, 3), with (1, 3) and (1, 2) still unpainted.
  EXPECT_FALSE(Replay(level, "RL", SwipePace::AsSoonAsStill, 1).complete);
}

TEST(LevelSolver, ProvesUnreachableFloorUnsolvableAndStopsAtItsBudget) {
  // The wall at (3, 1) cuts off the floor at (4, 1), so the search runs out of states without
  // painting it.
  EXPECT_EQ(Solve(LevelFromText({"######", "#S.#.#", "######"})).status, SolveResult::Status::Unsolvable);
  const Level open = LevelFromText({"#######", "#.....#", "#.#.#.#", "#..S..#", "#.#.#.#", "#.....#", "#######"});
  // The room cannot be finished within 3 states, and running out of budget must not be reported as
  // Unsolvable.
  EXPECT_EQ(Solve(open, 3).status, SolveResult::Status::TooLarge);
}

TEST(LevelRules, RejectsLayoutsThatPlayDifferentlyOrNeverEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string expected;  // a part of the first problem, empty for a level that may ship
  };
  // Only the first problem is compared, so each layout must raise the expected one before any
  // other. In the ring, a swipe from S is turned by corner after corner and comes round again
  // without a stop.
  const std::vector<Case> cases = {
      {"plain corridor", {"#####", "#S..#", "#####"}, ""},
      {"portals facing each other", {"######", "#1S.1#", "######"}, "endless chain"},
      {"ring of corners", {"#####", "#C.C#", "#.#.#", "#CSC#", "#####"}, "endless chain"},
      {"three portals of one Id", {"#######", "#S1.1.#", "#.#1#.#", "#######"}, "held by 3"},
      {"a lone portal", {"######", "#S.1.#", "######"}, "held by 1"},
      {"a corner with three walls", {"#####", "#S.C#", "#####"}, "exactly two adjacent"},
      {"a tile on the start", {"#####", "#...#", "#####"}, "on the start"},
      {"nothing to paint", {"###", "#S#", "###"}, "nothing to paint"},
  };
  for (const Case& c : cases) {
    Level level = LevelFromText(c.rows);
    // A cell has one character in the drawing, so a start that also holds a tile is put together
    // by hand, on the leftmost floor cell.
    if (std::string(c.name) == "a tile on the start") {
      level.StartPosition = {1, 1};
      level.StickyTiles.push_back({1, 1});
    }
    const auto problems = ShippedLevelProblems(level);
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      ASSERT_FALSE(problems.empty()) << c.name;
      EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.name << ": " << problems[0];
    }
  }
}

TEST(LevelCheck, ButtonLevelsAreReplayedAtBothPaces) {
  // The button at (3, 1) rises behind the first swipe; a quick Left stops in front of it, a slow one
  // finds it down again and reaches the branch at (1, 2).
  const Level level = LevelFromText({"#######", "#.#####", "#S.B..#", "#######"});
  // The quick Left stops at (4, 1), where Up is blocked, so (1, 2) stays unpainted.
  EXPECT_FALSE(Replay(level, "RLU", SwipePace::AsSoonAsStill, 1).complete);
  EXPECT_TRUE(Replay(level, "RLU", SwipePace::AfterButtonsDrop, 1).complete);
  const auto report = CheckShippedLevel(level, "RLU", false);
  // Just one problem is expected, since the slow replay completes.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("quick"), std::string::npos) << report.problems[0];
}

TEST(LevelCheck, LoopLevelsMustSurviveEveryFlip) {
  // Mirrored, the start moves to the first floor cell in column order.
  const Level small = LevelFromText({"#####", "#S..#", "#.###", "#####"});
  // 3 flips both ways. The start is chosen anew, not carried along: the old one at (1, 2) would
  // land on (3, 1), but S is expected at (1, 1).
  EXPECT_EQ(LevelToText(Mirrored(small, 3)), "#####\n###.#\n#S..#\n#####\n");
  EXPECT_EQ(Mirrored(small, 2).StartPosition, (Gameplay::GridVector{1, 1}));

  // From every flipped start the ball runs to the far end of the long arm and cannot come back for
  // the other: fine before the loop, not inside it.
  const Level level = LevelFromText(
      {"#######", "#.....#", "#.##.##", "#.##S##", "#.#####", "#.#####", "#.#####", "#######"});
  // The short arm at x = 4 is painted by the first swipe, the top row by R and L, the long arm by
  // D. No later swipe stops at x = 4, so a ball starting elsewhere cannot enter the short arm.
  EXPECT_TRUE(Replay(level, "URLD", SwipePace::AsSoonAsStill, 1).complete);
  EXPECT_TRUE(CheckShippedLevel(level, "URLD", false).problems.empty());
  const auto inLoop = CheckShippedLevel(level, "URLD", true);
  // One problem for each of the three flips. Flipped left to right, the ball starts at (1, 6) and
  // crosses the top row from end to end, never stopping above the short arm, now at x = 2.
  ASSERT_EQ(inLoop.problems.size(), 3u);
  EXPECT_NE(inLoop.problems[0].find("horizontal flip"), std::string::npos) << inLoop.problems[0];
}

TEST(LevelGenerator, SameSeedSameLevelAndItShips) {
  LevelRecipe recipe;
  recipe.id = "g";
  recipe.width = 7;
  recipe.height = 9;
  recipe.carveMoves = 8;
  recipe.minMoves = 3;
  recipe.corners = 1;
  recipe.sticky = 1;
  const auto first = Generate(recipe, 42);
  const auto second = Generate(recipe, 42);
  ASSERT_TRUE(first && second);
  // Equal levels and equal solutions mean that a level can be made again from its recipe and seed
  // alone.
  EXPECT_EQ(first->level, second->level);
  EXPECT_EQ(first->solution, second->solution);
  EXPECT_EQ(first->level.CornerTiles.size(), 1u);
  EXPECT_GE(first->solution.size(), 3u);
  EXPECT_TRUE(CheckShippedLevel(first->level, first->solution, false).problems.empty());
}

TEST(LevelSets, ManifestErrorsNameTheFieldAndTheManifestRoundTrips) {
  std::string error;
  EXPECT_FALSE(ReadManifest("[1, 2", error));
  EXPECT_EQ(error, "not a JSON object");
  // The file is a number here, and the message must give the path to it with both array positions.
  EXPECT_FALSE(ReadManifest(R"({"levelsConfigs": [{"id": 1, "levels": [{"file": 3}]}]})", error));
  EXPECT_EQ(error, "levelsConfigs[0].levels[0].file must be a text");
  const auto ok = ReadManifest(
      R"({"levelsConfigs": [{"id": 1, "name": "Default", "loopOffset": 1,
          "levels": [{"file": "a/b.json", "marker": 1, "solution": "UR"}, {"file": "c.json"}]}]})",
      error);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)[0].levels[0].solution, "UR");
  // The second entry has only a file, which is enough; its marker reads as 0.
  EXPECT_EQ((*ok)[0].levels[1].marker, 0);
  EXPECT_EQ(ReadManifest(WriteManifest(*ok), error)->at(0).levels[0].file, "a/b.json");

}

TEST(LevelSets, TheCheckNamesEveryLevelThatMayNotShip) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("levels_check_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "set");
  auto write = [&](const std::string& name, const Level& level) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before CheckSets reads it.
    std::ofstream(root / "set" / name) << Gameplay::LevelToJson(level);
  };
  write("good.json", LevelFromText({"#####", "#S..#", "#####"}, "good"));
  write("wrong.json", LevelFromText({"######", "#S...#", "######"}, "wrong"));
  write("facing.json", LevelFromText({"######", "#1S.1#", "######"}, "facing"));
  // This is the corridor of good.json mirrored, under the same id, so it must raise two separate
  // problems.
  write("twin.json", LevelFromText({"#####", "#..S#", "#####"}, "good"));
  // The same three cells stand upright with the start in the middle: neither a quarter turn nor
  // another start makes a layout new.
  write("turned.json", LevelFromText({"###", "#.#", "#S#", "#.#", "###"}, "turned"));
  // The last entry names a file that this test does not write; it must be refused for its path.
  std::ofstream(root / "levels_configs.json") << R"({"levelsConfigs": [{"id": 1, "name": "Test", "loopOffset": 0,
      "levels": [{"file": "set/good.json", "solution": "R"}, {"file": "set/wrong.json", "solution": "U"},
                 {"file": "set/facing.json", "solution": "L"}, {"file": "set/twin.json", "solution": "L"},
                 {"file": "set/turned.json", "solution": "UD"},
                 {"file": "../outside.json", "solution": "R"}]}]})";

  // CheckSets prints its problems to standard output, so capturing has to begin before the call.
  testing::internal::CaptureStdout();
  const int bad = CheckSets(root.string(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(root);
  EXPECT_GE(bad, 4) << out;
  // The colon limits the match to lines about good.json itself, as the lines for its repeats also
  // name it.
  EXPECT_EQ(out.find("set/good.json:"), std::string::npos) << out;
  EXPECT_NE(out.find("set/wrong.json: the stored solution U does not complete it"), std::string::npos) << out;
  EXPECT_NE(out.find("set/facing.json: endless chain"), std::string::npos) << out;
  EXPECT_NE(out.find("set/twin.json: level id \"good\" is used twice"), std::string::npos) << out;
  EXPECT_NE(out.find("set/twin.json: repeats set/good.json"), std::string::npos) << out;
  EXPECT_NE(out.find("set/turned.json: repeats set/good.json"), std::string::npos) << out;
  EXPECT_NE(out.find("../outside.json: file path must stay inside the levels folder"), std::string::npos) << out;
}

}  // namespace
}  // namespace BW::LevelTools
