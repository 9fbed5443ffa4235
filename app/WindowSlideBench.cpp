// The game screen in a real window (Xvfb and Mesa's llvmpipe when there is no display), on the
// largest shipped level, played through its solution with keys sent as SDL events. Every frame's
// main-thread CPU time is measured; the goal is that no frame after the first takes more than 33 ms.
// The slowest frame of the change to the next level is reported beside it.
// Without a display the benchmark is skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRoot.h"
#include "screen/hud/HudSprites.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/app/AppRunner.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"

namespace {

struct Largest {
  int index = -1;
  std::string solution;
};

// The level of the default list with the most cells, and the moves that solve it.
Largest LargestDefaultLevel(const std::filesystem::path& root) {
  Largest best;
  std::size_t cells = 0;
  std::ifstream file(root / "levels_configs.json");
  const auto configs = nlohmann::json::parse(file, nullptr, false);
  if (configs.is_discarded()) return best;
  for (const auto& config : configs.value("levelsConfigs", nlohmann::json::array())) {
    if (config.value("name", "") != "Default") continue;
    const auto& levels = config["levels"];
    for (std::size_t i = 0; i < levels.size(); ++i) {
      std::ifstream levelFile(root / levels[i].value("file", ""));
      const auto level = nlohmann::json::parse(levelFile, nullptr, false);
      if (level.is_discarded() || !level.contains("field") || level["field"].empty()) continue;
      // The most cells, and of those the most floor: the longest slides and the most paint.
      std::size_t floor = 0;
      for (const auto& row : level["field"])
        for (const auto& cell : row) floor += cell == 1 ? 1 : 0;
      const std::size_t size = level["field"].size() * level["field"][0].size() * 1000 + floor;
      if (size > cells) cells = size, best = {static_cast<int>(i), levels[i].value("solution", "")};
    }
  }
  return best;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PushKey(char move) {
  const SDL_Keycode key = move == 'U' ? SDLK_w : move == 'D' ? SDLK_s : move == 'L' ? SDLK_a : SDLK_d;
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
}

void BM_WindowSlidesOnTheLargestLevel(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto root = std::filesystem::path(BW_ASSETS_DIR) / "levels";
  const Largest level = LargestDefaultLevel(root);
  if (level.index < 0 || level.solution.empty()) {
    state.SkipWithError("the shipped levels list could not be read");
    return;
  }
  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Input input;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  auto window = engine::SdlPlatform::Create({"slide benchmark", 540, 960, false}, lifecycle, screen, nullptr);
  if (!window) {
    state.SkipWithError("no window could be opened (run under xvfb-run)");
    return;
  }
  auto audio = engine::AudioSystem::Create(window->AudioBackend());
  app::GamePlatform platform;
  platform.audio = audio;
  platform.input = &input;
  platform.screen = &screen;
  platform.loop = &loop;
  platform.levelsRoot = root;
  platform.assets = BW_ASSETS_DIR;
  app::GameRoot play(std::move(platform));
  play.Progress().DebugSetCurrentProgressData(level.index);
  engine::Scene scene{"Gameplay"};
  scene.Attach(loop);
  play.BuildGameplayScene(scene);
  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
  auto sprites = engine::SpriteLibrary::WithDefaults();
  BW::Screen::RegisterHudSprites(*sprites);
  runner.SetFrameBuilder(engine::AppRunner::SceneAndUi(scene, sprites));
  runner.RunFrame(1.0 / 60);  // the scene starts: the level is on the game screen
  window->Renderer().WarmUpAll();  // start-up's work, not play's
  state.counters["cells"] = play.FloorCells();

  double slowest = 0, total = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto frame = [&] {
      const double start = ThreadCpuSeconds();
      runner.RunFrame(1.0 / 60);
      const double spent = ThreadCpuSeconds() - start;
      if (frames++ > 0) slowest = std::max(slowest, spent), total += spent;
    };
    frame();
    for (char move : level.solution) {
      PushKey(move);
      for (int i = 0; i < 40; ++i) frame();  // the longest slide on a 15-cell row takes about 20 frames
    }
  }
  state.counters["levels_solved"] = play.LevelsCompleted();
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["mean_ms"] = frames > 1 ? total * 1000 / static_cast<double>(frames - 1) : 0;
  // Not a slide, but seen by the player as one: the finish after the solve and the next level built.
  double change = 0;
  for (int i = 0; i < 200; ++i) {
    const double start = ThreadCpuSeconds();
    runner.RunFrame(1.0 / 60);
    change = std::max(change, ThreadCpuSeconds() - start);
  }
  if (play.LevelIndex() == level.index) state.SkipWithError("the next level did not open after the solve");
  state.counters["next_level_slowest_ms"] = change * 1000;
}
BENCHMARK(BM_WindowSlidesOnTheLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
