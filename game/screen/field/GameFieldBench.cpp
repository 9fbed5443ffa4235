// Building the field of the largest shipped level: both tile maps with their display tiles, the
// floor and the ring; and the same with the procedural tilesets of all three geometries made first.
// Goal: under 5 ms in the release build. Run: ./dev bench GameField
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "gameplay/LargestShippedLevel.h"
#include "screen/field/GameField.h"
#include "screen/field/GameResourcesCatalogue.h"

namespace BW::Screen {
namespace {

void BuildFields(benchmark::State& state, bool withCatalogue) {
  const auto level = Gameplay::Testing::LargestShippedLevel();
  if (!level) {
    state.SkipWithError("no shipped levels under assets/levels");
    return;
  }
  state.SetLabel(level->Id + " " + std::to_string(level->Width()) + "x" + std::to_string(level->Height()));
  auto catalogue = GameResourcesCatalogue::BuildProcedural();
  const FieldMaterials materials = FieldMaterials::Defaults();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<engine::Scene>();
    state.ResumeTiming();
    if (withCatalogue) catalogue = GameResourcesCatalogue::BuildProcedural();
    GameField& field = GameField::Create(*scene, materials);
    field.Init(*level, GameField::LevelOffset(level->Size()), catalogue->ComposeStyleVariant(WallMeshType::Default, 0.5f));
    benchmark::DoNotOptimize(field.WallsTilemap().DisplayTileCount());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_GameFieldBuild_LargestShippedLevel(benchmark::State& state) { BuildFields(state, false); }
BENCHMARK(BM_GameFieldBuild_LargestShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_GameFieldBuild_LargestShippedLevelWithMeshes(benchmark::State& state) { BuildFields(state, true); }
BENCHMARK(BM_GameFieldBuild_LargestShippedLevelWithMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Screen
