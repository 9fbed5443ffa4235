// Frame CPU time of the play scene on an open square level, headless: the balls kept sliding from
// wall to wall on the game's field with its effects and sounds, the components' update and the draw
// data for the null renderer. On the largest
// level the loader takes (kMaxLevelSide cells a side) a frame must stay within 2 ms, the engine's
// own frame goal, so the window keeps its full frame rate.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UiCollector.h"
#include "engine/testing/TempDirectory.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Level.h"
#include "gameplay/LevelText.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

void BM_PlaySceneFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  engine::testing::TempDirectory levels{"play-scene-bench"};
  std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '.'));
  rows.front() = rows.back() = std::string(static_cast<std::size_t>(side), '#');
  for (auto& row : rows) row.front() = row.back() = '#';
  rows[static_cast<std::size_t>(side / 2)][1] = 'S';
  std::ofstream(levels / "open.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(rows));
  std::ofstream(levels / "levels_configs.json") << R"({"levelsConfigs":[{"id":1,"levels":[{"file":"open.json"}]}]})";

  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Scene scene;
  scene.Attach(loop);
  engine::Input input;
  engine::Canvas::SetScreenSize({1080, 1920});
  demo::DemoScene::Services services;
  services.input = &input;
  services.levelsRoot = levels.Path();
  services.assets = BW_ASSETS_DIR;
  demo::DemoScene play(scene, std::move(services));
  engine::NullRenderer renderer;
  engine::RenderFrame frame;
  auto ticker = loop.AddTicker(engine::FramePhase::Render, [&](const engine::FrameTime&) {
    engine::SceneCollector::Collect(scene, frame, renderer.DrawableWidth(), renderer.DrawableHeight());
    engine::UiCollector::Collect(frame);
    renderer.Render(frame);
  });
  // One key every 20 frames, right then left: each slide crosses the level and paints a row.
  const KeyCode keys[] = {KeyCode::D, KeyCode::A};
  long frames = 0;
  for (auto _ : state) {
    input.BeginFrame();
    if (frames % 20 == 0) input.Feed(InputEvent::Key(InputEvent::Type::KeyDown, keys[(frames / 20) % 2]));
    if (frames % 20 == 1) input.Feed(InputEvent::Key(InputEvent::Type::KeyUp, keys[(frames / 20) % 2]));
    loop.Step(1.0 / 60);
    ++frames;
  }
  state.counters["cells"] = side * side;
  state.counters["meshes"] = static_cast<double>(renderer.LastMeshCount());
  state.counters["moves"] = play.MovesDone();
}
BENCHMARK(BM_PlaySceneFrame)->Arg(16)->Arg(32)->Arg(BW::Gameplay::kMaxLevelSide)->Unit(benchmark::kMillisecond);

}  // namespace
