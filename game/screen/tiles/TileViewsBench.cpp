// The tile views of a level: building them (a share of building the field, whose goal is 5 ms on the
// largest shipped level) and one frame with all of them live (a share of the field's 2 ms frame).
// Run: build/<dir>/game/game_benchmarks --benchmark_filter=TileViews
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelsConfigList.h"
#include "screen/tiles/TileViewFactory.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// The shipped level with the most tiles, or none when the sets are not there.
std::optional<Gameplay::Level> BusiestShippedLevel() {
  const auto read = Gameplay::ReadLevelsConfigListFromFolder(std::string(BW_ASSETS_DIR) + "/levels");
  std::optional<Gameplay::Level> busiest;
  const auto tiles = [](const Gameplay::Level& l) {
    return l.StickyTiles.size() + l.CornerTiles.size() + l.ButtonTiles.size() + l.PortalTiles.size() + l.X3Tiles.size();
  };
  for (const auto& config : read.list.LevelsConfigs()) {
    for (const auto& entry : config->Settings().Levels()) {
      auto parsed = Gameplay::ParseLevel(entry.Asset.Text, entry.Asset.Name);
      if (parsed.Ok() && (!busiest || tiles(*parsed.level) > tiles(*busiest))) busiest = std::move(parsed.level);
    }
  }
  return busiest;
}

// The largest level the loader takes, a tile on every other floor cell, the kinds in turn.
Gameplay::Level Crowded() {
  Gameplay::Level level;
  level.Id = "crowded";
  const int side = Gameplay::kMaxLevelSide;
  level.Field = Gameplay::FieldGrid(side, side, Gameplay::FieldCell::Empty);
  for (int i = 0; i < side; ++i) {
    for (GridVector c : {GridVector{i, 0}, GridVector{i, side - 1}, GridVector{0, i}, GridVector{side - 1, i}})
      level.Field.Set(c, Gameplay::FieldCell::Wall);
  }
  level.StartPosition = {1, 1};
  int n = 0;
  for (int y = 2; y < side - 1; y += 2) {
    for (int x = 2; x < side - 1; x += 2, ++n) {
      const GridVector c{x, y};
      switch (n % 5) {
        case 0: level.StickyTiles.push_back(c); break;
        case 1: level.CornerTiles.push_back(c); break;
        case 2: level.ButtonTiles.push_back(c); break;
        case 3: level.PortalTiles.push_back({n / 10, c}); break;
        default: level.X3Tiles.push_back(c); break;
      }
    }
  }
  return level;
}

struct Field {
  explicit Field(Gameplay::Level level)
      : model(std::move(level), {}, {std::make_shared<engine::EngineRandom>(1), &loop, options}) {
    scene.Attach(loop);
  }
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  Gameplay::GameModel model;
  engine::Scene scene;
  TileViewFactory factory{TileViewServices{nullptr, options, nullptr}};
};

void BuildViews(benchmark::State& state, Gameplay::Level level) {
  Field field(std::move(level));
  for (auto _ : state) {
    engine::Node& root = field.scene.CreateNode("Field");
    field.factory.CreateTileViews(field.scene, root, field.model);
    state.PauseTiming();
    field.scene.Destroy(root);
    field.scene.FlushDestroyed();
    state.ResumeTiming();
  }
}

void BM_TileViewsBuildBusiestShippedLevel(benchmark::State& state) {
  auto level = BusiestShippedLevel();
  if (!level) {
    state.SkipWithError("no shipped levels");
    return;
  }
  BuildViews(state, std::move(*level));
}
BENCHMARK(BM_TileViewsBuildBusiestShippedLevel)->Unit(benchmark::kMicrosecond);

// Its meshes and materials, made once for a scene.
void BM_TileViewsFactory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TileViewFactory(TileViewServices{}));
}
BENCHMARK(BM_TileViewsFactory)->Unit(benchmark::kMicrosecond);

void BM_TileViewsBuildCrowdedLevel(benchmark::State& state) { BuildViews(state, Crowded()); }
BENCHMARK(BM_TileViewsBuildCrowdedLevel)->Unit(benchmark::kMicrosecond);

// A frame of a crowded level: every portal's swirl steps, the arrow scrolls.
void BM_TileViewsFrameCrowdedLevel(benchmark::State& state) {
  Field field(Crowded());
  engine::Node& root = field.scene.CreateNode("Field");
  field.factory.CreateTileViews(field.scene, root, field.model);
  field.factory.CreateArrow(field.scene, &root).Show();
  for (auto _ : state) field.loop.Step(1.0 / 60.0);
}
BENCHMARK(BM_TileViewsFrameCrowdedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Screen
