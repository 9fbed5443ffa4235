// Speed of play and of the searches on the shipped levels. The hint search runs on the main thread
// after every move of the first ball, so it must stay under 1% of a 60 Hz frame (0.16 ms) on every
// shipped level: see worst_search_ms of BM_FindDirectionEveryShippedState.
// Run: ./dev bench FindDirection (or any filter), or build/<dir>/tools/levels/levels_benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "LevelPlay.h"
#include "LevelSets.h"
#include "LevelSolver.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/random/EngineRandom.h"
#include "engine/random/SeededRandom.h"
#include "gameplay/FieldSolver.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "gameplay/SlideDriver.h"

namespace BW::LevelTools {
namespace {

using namespace Gameplay;

struct ShippedLevel {
  Level level;
  std::string solution;
};

class SilentSink final : public engine::ILogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::vector<ShippedLevel>& Shipped() {
  static const std::vector<ShippedLevel> levels = [] {
    engine::SetLogSink(std::make_shared<SilentSink>());
    const std::filesystem::path root = std::filesystem::path(BW_ASSETS_DIR) / "levels";
    std::string error;
    const auto configs = ReadManifest(ReadFile(root / "levels_configs.json"), error);
    if (!configs) throw std::runtime_error("levels_configs.json: " + error);
    std::vector<ShippedLevel> out;
    for (const auto& config : *configs) {
      for (const auto& entry : config.levels) {
        auto parsed = ParseLevel(ReadFile(root / entry.file), entry.file);
        if (parsed.Ok()) out.push_back({std::move(*parsed.level), entry.solution});
      }
    }
    return out;
  }();
  return levels;
}

const ShippedLevel& Largest() {
  const ShippedLevel* best = &Shipped().front();
  for (const auto& l : Shipped()) {
    if (l.level.Field.Count(FieldCell::Empty) > best->level.Field.Count(FieldCell::Empty)) best = &l;
  }
  return *best;
}

struct Play {
  engine::FrameLoop loop;
  GameModel model;
  SlideDriver driver;
  FieldSolver solver;

  explicit Play(const Level& level)
      : model(level, GameModelInitData{}, GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr}),
        driver(model, loop) {
    solver.Initialize(model);
    model.Start();
  }
};

void BM_MoveSettledOnLargestLevel(benchmark::State& state) {
  const ShippedLevel& shipped = Largest();
  auto play = std::make_unique<Play>(shipped.level);
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == shipped.solution.size()) {
      state.PauseTiming();
      play = std::make_unique<Play>(shipped.level);
      next = 0;
      state.ResumeTiming();
    }
    play->driver.PlaySwipe(*DirectionFromLetter(shipped.solution[next++]));
  }
  // The stored solution must still complete, or the timings are of refused swipes.
  if (next == shipped.solution.size() && play->model.ResultType() != GameResultType::Complete) {
    state.SkipWithError("the stored solution did not complete the level");
  }
  state.SetLabel(shipped.level.Id);
}
BENCHMARK(BM_MoveSettledOnLargestLevel);

void BM_FindDirectionOnLargestLevel(benchmark::State& state) {
  Play play(Largest().level);
  for (auto _ : state) benchmark::DoNotOptimize(play.solver.FindDirection());
  state.SetLabel(Largest().level.Id);
}
BENCHMARK(BM_FindDirectionOnLargestLevel);

// Every shipped level, searched from every position its stored solution passes through. The
// counter worst_search_ms is the slowest position's median time over 31 searches (a median, so a
// preempted run on a busy machine does not count as the search's cost).
void BM_FindDirectionEveryShippedState(benchmark::State& state) {
  std::vector<std::unique_ptr<Play>> plays;
  for (const auto& shipped : Shipped()) {
    if (!shipped.level.ButtonTiles.empty() || !shipped.level.X3Tiles.empty()) continue;  // these get the skip hint
    for (std::size_t moves = 0; moves < shipped.solution.size(); ++moves) {
      auto play = std::make_unique<Play>(shipped.level);
      for (std::size_t m = 0; m < moves; ++m) play->driver.PlaySwipe(*DirectionFromLetter(shipped.solution[m]));
      plays.push_back(std::move(play));
    }
  }
  double worst = 0;
  std::string worstLevel;
  for (auto& play : plays) {
    std::vector<double> times;
    for (int run = 0; run < 31; ++run) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(play->solver.FindDirection());
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 15, times.end());
    if (times[15] > worst) {
      worst = times[15];
      worstLevel = play->model.LevelId();
    }
  }
  for (auto _ : state) {
    for (auto& play : plays) benchmark::DoNotOptimize(play->solver.FindDirection());
  }
  state.counters["searches"] = static_cast<double>(plays.size());
  state.counters["worst_search_ms"] = worst;
  state.SetLabel("slowest: " + worstLevel);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * plays.size()));
}
BENCHMARK(BM_FindDirectionEveryShippedState)->Unit(benchmark::kMillisecond);

// A 100 x 100 open field, painted except two cells in the far corner; with the argument's number of
// single-cell pillars scattered over it the search has to walk most of the graph.
void BM_FindDirectionOpen100x100(benchmark::State& state) {
  Level level;
  level.Id = "open_100";
  level.Field = FieldGrid(100, 100, FieldCell::Filled);
  engine::SeededRandom random(100);
  for (int i = 0; i < 100; ++i) {
    level.Field.Set({i, 0}, FieldCell::Wall);
    level.Field.Set({i, 99}, FieldCell::Wall);
    level.Field.Set({0, i}, FieldCell::Wall);
    level.Field.Set({99, i}, FieldCell::Wall);
  }
  for (int i = 0; i < state.range(0); ++i) level.Field.Set({1 + random.Next(98), 1 + random.Next(98)}, FieldCell::Wall);
  level.StartPosition = {1, 1};
  level.Field.Set({1, 1}, FieldCell::Filled);
  level.Field.Set({97, 98}, FieldCell::Empty);
  level.Field.Set({98, 98}, FieldCell::Empty);
  Play play(level);
  for (auto _ : state) benchmark::DoNotOptimize(play.solver.FindDirection());
}
BENCHMARK(BM_FindDirectionOpen100x100)->Arg(0)->Arg(900);

// The complete search (ball cell and painted cells) over every shipped level it applies to.
void BM_SolveEveryShippedLevel(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& shipped : Shipped()) benchmark::DoNotOptimize(Solve(shipped.level).moves);
  }
  state.counters["levels"] = static_cast<double>(Shipped().size());
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond);

// The complete search's speed and memory: states_per_s and bytes_per_state (what the search holds
// when it ends, over the states it visited). Goals: at least 10 M states/s and at most 24 bytes.
void SolveCounters(benchmark::State& state, const Level& level, std::size_t maxStates) {
  SolveResult result;
  for (auto _ : state) {
    result = Solve(level, maxStates);
    benchmark::DoNotOptimize(result.moves);
  }
  state.counters["states"] = static_cast<double>(result.states);
  state.counters["states_per_s"] =
      benchmark::Counter(static_cast<double>(result.states), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes_per_state"] = static_cast<double>(result.bytes) / static_cast<double>(result.states);
  state.SetLabel(std::string(level.Id) + ": " + ToString(result.status));
}

// The shipped level whose complete search visits the most states.
void BM_SolveLargestShippedSearch(benchmark::State& state) {
  static const Level* largest = [] {
    const Level* best = nullptr;
    std::size_t most = 0;
    for (const auto& shipped : Shipped()) {
      const std::size_t states = Solve(shipped.level).states;
      if (states > most) most = states, best = &shipped.level;
    }
    return best;
  }();
  SolveCounters(state, *largest, 2'000'000);
}
BENCHMARK(BM_SolveLargestShippedSearch)->Unit(benchmark::kMillisecond);

// A room of pillars and sticky tiles with one floor cell walled in: no state finishes it, so the
// search visits the whole space, about nine million states, within a budget of twelve million.
void BM_SolveUnsolvableNineMillionStates(benchmark::State& state) {
  const Level level = LevelFromText({"##########", "#......#.#", "#TT.....##", "#.....#.T#", "##..T#...#",
                                     "#.T......#", "#T...#...#", "#........#", "#S...T...#", "##########"},
                                    "pillars_and_sticky");
  SolveCounters(state, level, 12'000'000);
}
BENCHMARK(BM_SolveUnsolvableNineMillionStates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace BW::LevelTools
