// A swipe with all its slides settled through the slide driver: on the largest shipped level, and
// on a 100 x 100 open field. Run: build/<dir>/game/game_benchmarks --benchmark_filter=Swipe
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/LargestShippedLevel.h"
#include "gameplay/SlideDriver.h"

namespace BW::Gameplay {
namespace {

// The walls form the border, so size 100 leaves 98 x 98 = 9604 floor cells inside. The size must
// be at least 3, or the start (1, 1) is not a floor cell.
Level OpenField(int size) {
  Level level;
  level.Id = "open";
  level.Field = FieldGrid(size, size, FieldCell::Empty);
  for (int i = 0; i < size; ++i) {
    level.Field.Set({i, 0}, FieldCell::Wall);
    level.Field.Set({i, size - 1}, FieldCell::Wall);
    level.Field.Set({0, i}, FieldCell::Wall);
    level.Field.Set({size - 1, i}, FieldCell::Wall);
  }
  level.StartPosition = {1, 1};
  return level;
}

// On the open field the cycle Right, Up, Left, Down takes the ball round the outermost ring, 388
// of 9604 cells, so one model serves the whole call. A level that gets solved is replaced with the
// clock paused.
void RunSwipes(benchmark::State& state, const Level& level) {
  engine::FrameLoop loop;
  auto options = std::make_shared<ServiceMenu::DebugOptions>();
  const GridVector cycle[4] = {GridVector::Right, GridVector::Up, GridVector::Left, GridVector::Down};
  int i = 0;
  std::unique_ptr<GameModel> model;
  std::unique_ptr<SlideDriver> driver;
  for (auto _ : state) {
    if (!model || model->ResultType() != GameResultType::Started) {
      state.PauseTiming();
      // The driver is built on the model, so it goes before the model is replaced.
      driver.reset();
      model = std::make_unique<GameModel>(level, GameModelInitData{},
                                          GameModelServices{std::make_shared<engine::EngineRandom>(7), &loop, options});
      driver = std::make_unique<SlideDriver>(*model, loop, options);
      model->Start();
      state.ResumeTiming();
    }
    driver->PlaySwipe(cycle[i++ % 4]);
  }
}

void BM_SwipeSettled_OpenField100(benchmark::State& state) { RunSwipes(state, OpenField(100)); }
BENCHMARK(BM_SwipeSettled_OpenField100);

void BM_SwipeSettled_LargestShippedLevel(benchmark::State& state) {
  const auto level = Testing::LargestShippedLevel();
  if (!level) {
    state.SkipWithError("no shipped levels under assets/levels");
    // SkipWithError does not leave the function; without the return the empty level would be
    // dereferenced.
    return;
  }
  state.SetLabel(level->Id);
  RunSwipes(state, *level);
}
BENCHMARK(BM_SwipeSettled_LargestShippedLevel);

}  // namespace
}  // namespace BW::Gameplay
