#include "LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "LevelGenerator.h"
#include "LevelPlay.h"
#include "LevelSets.h"
#include "gameplay/LevelText.h"

namespace BW::LevelTools {
namespace {

using namespace Gameplay;

// The plain breadth-first search the packed one replaced: a map from (ball cell, painted cells) to
// the state's number, expanded Up, Right, Down, Left. Also tells, for the measures, from which
// states the level can still be finished (each state searched again on its own).
struct Reference {
  using State = std::pair<std::size_t, std::vector<bool>>;
  const Level& level;
  ChainTable chains{level};

  State Start() const {
    std::vector<bool> painted(level.Field.CellCount(), false);
    for (std::size_t i = 0; i < painted.size(); ++i) painted[i] = level.Field.Cells()[i] != FieldCell::Empty;
    const std::size_t start = level.Field.IndexOf(level.StartPosition);
    painted[start] = true;
    return {start, painted};
  }
  static bool Full(const State& s) { return std::all_of(s.second.begin(), s.second.end(), [](bool b) { return b; }); }
  std::optional<State> Step(const State& s, int d) const {
    const ChainMove& move = chains.At(level.Field.CellAt(s.first), d);
    if (move.painted.empty() && move.end == level.Field.CellAt(s.first)) return std::nullopt;
    State next{level.Field.IndexOf(move.end), s.second};
    for (GridVector c : move.painted) next.second[level.Field.IndexOf(c)] = true;
    return next;
  }

  // Status, moves and states as the old search gave them; `all` gets every reachable state when the
  // search is asked to go on past the first finished one.
  SolveResult Solve(std::size_t maxStates, std::vector<State>* all = nullptr) const {
    SolveResult result;
    std::map<State, std::size_t> seen;
    std::vector<State> queue{Start()};
    std::vector<std::pair<std::size_t, char>> parent{{0, 0}};
    seen[queue[0]] = 0;
    auto finish = [&](std::size_t at) {
      for (; at != 0; at = parent[at].first) result.moves.push_back(parent[at].second);
      std::reverse(result.moves.begin(), result.moves.end());
      result.status = SolveResult::Status::Solved;
    };
    if (Full(queue[0]) && !all) finish(0);
    for (std::size_t head = 0; head < queue.size() && result.status != SolveResult::Status::Solved; ++head) {
      for (int d = 0; d < 4; ++d) {
        auto next = Step(queue[head], d);
        if (!next || !seen.emplace(*next, queue.size()).second) continue;
        queue.push_back(*next);
        parent.emplace_back(head, DirectionLetter(kDirections[d]));
        if (Full(*next) && !all) {
          finish(queue.size() - 1);
          break;
        }
        if (queue.size() >= maxStates && !all) {
          result.status = SolveResult::Status::TooLarge;
          result.states = queue.size();
          return result;
        }
      }
    }
    result.states = queue.size();
    if (all) *all = queue;
    return result;
  }

  bool CanFinish(const State& from) const {
    std::map<State, bool> seen{{from, true}};
    std::vector<State> queue{from};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      if (Full(queue[head])) return true;
      for (int d = 0; d < 4; ++d) {
        auto next = Step(queue[head], d);
        if (next && seen.emplace(*next, true).second) queue.push_back(*next);
      }
    }
    return false;
  }
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LevelSolver, GivesTheReferenceResultOnEveryShippedLevel) {
  const std::filesystem::path root = std::filesystem::path(BW_ASSETS_DIR) / "levels";
  std::string error;
  const auto configs = ReadManifest(ReadFile(root / "levels_configs.json"), error);
  ASSERT_TRUE(configs) << error;
  int compared = 0;
  for (const auto& config : *configs) {
    for (const auto& entry : config.levels) {
      auto parsed = ParseLevel(ReadFile(root / entry.file), entry.file);
      ASSERT_TRUE(parsed.Ok()) << parsed.error;
      const auto fast = Solve(*parsed.level);
      const auto reference = Reference{*parsed.level}.Solve(2'000'000);
      ASSERT_EQ(fast.status, reference.status) << entry.file;
      EXPECT_EQ(fast.moves, reference.moves) << entry.file;
      EXPECT_EQ(fast.states, reference.states) << entry.file;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST(LevelSolver, GivesTheReferenceResultAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::size_t maxStates;
  };
  // A corridor long enough that its key needs more than four words (the run-time word count).
  std::vector<std::string> snake{std::string(43, '#')};
  for (int row = 0; row < 9; ++row) {
    std::string line = "#" + std::string(41, '.') + "#";
    if (row % 2 == 1) {
      line = std::string(43, '#');
      line[row % 4 == 1 ? 41 : 1] = '.';
    }
    snake.push_back(line);
  }
  snake[1][1] = 'S';
  snake.push_back(std::string(43, '#'));
  const std::vector<Case> cases = {
      {"nothing left to paint but the start", {"####", "#S.#", "####"}, 100},
      {"floor no slide reaches", {"######", "#S.#.#", "######"}, 100},
      {"budget spent", {"#######", "#.....#", "#.#.#.#", "#..S..#", "#.#.#.#", "#.....#", "#######"}, 3},
      {"open room", {"#######", "#.....#", "#.#.#.#", "#..S..#", "#.#.#.#", "#.....#", "#######"}, 2'000'000},
      {"sticky, corner and portals",
       {"########", "#.T..C.#", "#.##.#.#", "#S.1..1#", "#..C#..#", "########"}, 2'000'000},
      {"long snake", snake, 2'000'000},
  };
  for (const Case& c : cases) {
    const Level level = LevelFromText(c.rows);
    const auto fast = Solve(level, c.maxStates);
    const auto reference = Reference{level}.Solve(c.maxStates);
    EXPECT_EQ(fast.status, reference.status) << c.name;
    EXPECT_EQ(fast.moves, reference.moves) << c.name;
    EXPECT_EQ(fast.states, reference.states) << c.name;
  }
}

TEST(LevelSolver, CountsTrapsAndStatesAsTheReference) {
  std::vector<Level> levels = {
      // Down first leaves the top row out of reach.
      LevelFromText({"#######", "#.....#", "#.##.##", "#.##S##", "#.#####", "#.#####", "#######"}),
      LevelFromText({"########", "#.T..C.#", "#.##.#.#", "#S.1..1#", "#..C#..#", "########"}),
  };
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    LevelRecipe recipe;
    recipe.width = 7;
    recipe.height = 8;
    recipe.carveMoves = 9;
    recipe.sticky = static_cast<int>(seed % 2);
    recipe.corners = static_cast<int>(seed % 3 == 0);
    if (auto made = Generate(recipe, seed)) levels.push_back(made->level);
  }
  ASSERT_GE(levels.size(), 6u);
  std::size_t trapsSeen = 0;
  for (const Level& level : levels) {
    const Reference reference{level};
    std::vector<Reference::State> all;
    reference.Solve(0, &all);
    const std::size_t traps =
        static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& s) { return !reference.CanFinish(s); }));
    const auto space = Explore(level);
    EXPECT_EQ(space.states, all.size()) << LevelToText(level);
    EXPECT_EQ(space.traps, traps) << LevelToText(level);
    EXPECT_EQ(space.moves, Solve(level).moves) << LevelToText(level);
    trapsSeen += traps;
  }
  EXPECT_GT(trapsSeen, 0u);  // the table has levels with traps
}

TEST(LevelSolver, BranchingCountsDifferentStatesAlongTheSolution) {
  // From the start Up and Down lead somewhere new, Left and Right cannot move; at the top only Down
  // (back) moves; the solution is U then D then D.
  const Level level = LevelFromText({"###", "#.#", "#S#", "#.#", "###"});
  const auto space = Explore(level);
  ASSERT_EQ(space.status, SolveResult::Status::Solved);
  ASSERT_EQ(space.moves, "UD");
  // The start has two moves (Up, Down); the top has one (Down, to a new state).
  EXPECT_DOUBLE_EQ(space.branching, 1.5);
  EXPECT_EQ(space.traps, 0u);
}

}  // namespace
}  // namespace BW::LevelTools
