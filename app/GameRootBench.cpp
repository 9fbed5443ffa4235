// Frame CPU time of the game screen with its HUD on an open square level, headless: the components'
// update and the draw data for the null renderer, (a) while the balls slide from wall to wall, and
// (b) during the level change, the old field sliding out and the new one in. On the largest level
// the loader takes (kMaxLevelSide cells a side) a frame must stay within 2 ms, the engine's own
// frame goal, so the window keeps its full frame rate.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameRoot.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UiCollector.h"
#include "engine/testing/TempDirectory.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Level.h"
#include "gameplay/LevelText.h"
#include "screen/gamescreen/GameScreen.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

// The game on a folder of open square levels, drawn into the null renderer every frame.
struct OpenLevels {
  explicit OpenLevels(int side) {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '.'));
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(side), '#');
    for (auto& row : rows) row.front() = row.back() = '#';
    rows[static_cast<std::size_t>(side / 2)][1] = 'S';
    std::ofstream(levels / "open.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(rows));
    std::ofstream(levels / "levels_configs.json")
        << R"({"levelsConfigs":[{"id":1,"levels":[{"file":"open.json"},{"file":"open.json"},{"file":"open.json"}]}]})";
    scene.Attach(loop);
    engine::Canvas::SetScreenSize({1080, 1920});
    app::GamePlatform platform;
    platform.input = &input;
    platform.loop = &loop;
    platform.levelsRoot = levels.Path();
    platform.assets = BW_ASSETS_DIR;
    play = std::make_unique<app::GameRoot>(std::move(platform));
    play->BuildGameplayScene(scene);
    ticker = loop.AddTicker(engine::FramePhase::Render, [this](const engine::FrameTime&) {
      engine::SceneCollector::Collect(scene, frame, renderer.DrawableWidth(), renderer.DrawableHeight());
      engine::UiCollector::Collect(frame);
      renderer.Render(frame);
    });
    Step();
  }
  void Step() { loop.Step(1.0 / 60); }

  engine::testing::TempDirectory levels{"game-screen-bench"};
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::Input input;
  std::unique_ptr<app::GameRoot> play;
  engine::Scene scene{"Gameplay"};
  engine::NullRenderer renderer;
  engine::RenderFrame frame;
  engine::ScopedConnection ticker;
};

void BM_GameScreenFrameSliding(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  OpenLevels game(side);
  // One key every 20 frames, right then left: each slide crosses the level and paints a row.
  const KeyCode keys[] = {KeyCode::D, KeyCode::A};
  long frames = 0;
  for (auto _ : state) {
    game.input.BeginFrame();
    if (frames % 20 == 0) game.input.Feed(InputEvent::Key(InputEvent::Type::KeyDown, keys[(frames / 20) % 2]));
    if (frames % 20 == 1) game.input.Feed(InputEvent::Key(InputEvent::Type::KeyUp, keys[(frames / 20) % 2]));
    game.Step();
    ++frames;
  }
  state.counters["cells"] = side * side;
  state.counters["meshes"] = static_cast<double>(game.renderer.LastMeshCount());
  state.counters["ui_items"] = static_cast<double>(game.renderer.LastUiCount());
  state.counters["moves"] = game.play->MovesDone();
}
BENCHMARK(BM_GameScreenFrameSliding)->Arg(16)->Arg(32)->Arg(BW::Gameplay::kMaxLevelSide)->Unit(benchmark::kMillisecond);

// Only frames with two fields on screen are timed; the level is skipped as soon as it starts, so
// the finish and the next level's slide follow one another.
void BM_GameScreenFrameLevelTransition(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  OpenLevels game(side);
  long timed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 2000; ++i) {
      BW::Screen::GameScreen* screen = game.play->CurrentGameScreen();
      if (screen && screen->LevelsOnScreen() == 2) break;
      if (screen && screen->GameModel() && screen->GameModel()->ResultType() == BW::Gameplay::GameResultType::Started)
        screen->GameModel()->Solve();
      game.Step();
    }
    state.ResumeTiming();
    game.Step();
    ++timed;
  }
  state.counters["cells"] = side * side;
  state.counters["levels_completed"] = game.play->LevelsCompleted();
  state.counters["timed_frames"] = static_cast<double>(timed);
}
BENCHMARK(BM_GameScreenFrameLevelTransition)->Arg(16)->Arg(BW::Gameplay::kMaxLevelSide)->Unit(benchmark::kMillisecond);

}  // namespace
