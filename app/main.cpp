// Slide Paint: picks the front end (window or --headless), builds the engine services the boot
// relies on (frame loop, tweens, scene loader, input settings, frame rate, the native shim), listens
// for deep links and runs the frame loop. Until the game screen exists it shows the engine demo.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "core/AppIdentity.h"
#include "core/DesktopNative.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "backends/sdl_gl/SystemUrlOpener.h"
#include "engine/app/AppOptions.h"
#include "engine/app/DeepLinkSocket.h"
#include "engine/app/DeepLinks.h"
#include "engine/app/UrlRegistry.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOptions.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr long kDefaultHeadlessFrames = 60;
// Room the boot reserves up front so the first busy screens do not grow the tween lists.
constexpr std::size_t kTweenCapacity = 1500;
constexpr std::size_t kSequenceCapacity = 50;

void AddEngineDebugEntries(engine::DebugOptions& options, engine::FrameLoop& loop, engine::AppLifecycle& lifecycle,
                           const engine::DeepLinks& links) {
  options.AddInfo("Engine", "Frame", [&loop] { return std::to_string(loop.Time().frameCount); });
  options.AddInfo("Engine", "Target frame rate", [&lifecycle] { return std::to_string(lifecycle.TargetFrameRate()); });
  options.AddInfo("Engine", "Last deep link", [&links] { return links.AbsoluteUrl(); });
  auto& timeScale = options.AddFloat("Engine", "Time scale", 1, 0, 4);
  // A plain connection stays for the options' life; main keeps the loop alive longer.
  [[maybe_unused]] auto connection = timeScale.Changed.Connect([&loop](const float& v) { loop.SetTimeScale(v); });
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto parsed = engine::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "slidepaint: %s\n%s\n", error.c_str(), engine::AppOptions::Usage());
    return 2;
  }
  const engine::AppOptions& options = *parsed;
  if (options.help) {
    std::printf("%s\n", engine::AppOptions::Usage());
    return 0;
  }

  // Before anything asks the native layer: the shim reports this build's number and reads our assets.
  BW::Core::InstallDesktopShim(BW::Core::AppIdentity::FromBuild(), BW_ASSETS_DIR);

  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  tweens.SetCapacity(kTweenCapacity, kSequenceCapacity);
  engine::SceneLoader scenes(loop);
  engine::Input input;
  input.SetMultiTouchEnabled(false);  // the game is played with one finger
  engine::Screen screen;
  engine::AppLifecycle lifecycle;
  engine::DeepLinks links;
  engine::UrlRegistry urls;
  auto debugOptions = std::make_shared<engine::DebugOptions>();
  AddEngineDebugEntries(*debugOptions, loop, lifecycle, links);
  const auto sprites = engine::SpriteLibrary::WithDefaults();

  // The demo is a scene like the game's will be: registered by name and loaded through the loader.
  std::shared_ptr<engine::AudioSystem> audio;
  std::unique_ptr<demo::DemoScene> demoScene;
  scenes.Register("Demo", [&](engine::Scene& scene) {
    demoScene = std::make_unique<demo::DemoScene>(scene, audio, [&] { debugOptions->Toggle(); });
  });

  // Our own links open inside the game, whichever way they come.
  urls.RegisterScheme("slidepaint", [&links](const std::string& url) { return links.Deliver(url); });
  if (options.openUrl && links.SetLaunchUrl(*options.openUrl)) std::printf("Launch link: %s\n", links.AbsoluteUrl().c_str());
  auto linkConnection = links.LinkActivated.Connect([](const std::string& url) { std::printf("Deep link: %s\n", url.c_str()); });
  auto linkSocket = engine::DeepLinkSocket::Open(engine::DefaultDataDirectory(), [&loop, &links](std::string url) {
    if (!engine::DeepLinks::IsAcceptable(url)) return false;
    loop.Post([&links, url] { links.Deliver(url); });
    return true;
  });

  std::printf("Slide Paint: the game screen is not built yet; showing the engine demo.\n");
  if (options.headless) {
    engine::HeadlessPlatform platform(loop, input, lifecycle, screen);
    audio = platform.Audio();
    scenes.LoadScene("Demo");
    // No display to ask: the rule gives 60 for an unknown refresh rate, the rate the clock steps at.
    const int fps = options.fps.value_or(lifecycle.ConfigureFrameRateFromDisplay());
    lifecycle.SetTargetFrameRate(fps);
    engine::EventSystem events;
    platform.Runner().SetEventSystem(&events);
    platform.Runner().SetFrameBuilder(engine::AppRunner::ActiveSceneAndUi(scenes, sprites));
    const long ran = platform.Run(options.frames.value_or(kDefaultHeadlessFrames), kHeadlessStep);
    std::printf("Ran %ld headless frames (%.2f s of game time, target %d fps); last frame: %zu meshes, %zu trails, "
                "%zu particle systems, %zu UI items; %d corners reached, %d coins collected.\n",
                ran, loop.Time().time, lifecycle.TargetFrameRate(), platform.Renderer().LastMeshCount(),
                platform.Renderer().LastTrailCount(), platform.Renderer().LastParticleSystemCount(),
                platform.Renderer().LastUiCount(), demoScene ? demoScene->CornersReached() : 0,
                demoScene ? demoScene->CoinsCollected() : 0);
    return 0;
  }

  engine::SystemUrlOpener::RegisterDefaults(urls);
  auto window = engine::SdlPlatform::Create({"Slide Paint", options.width, options.height, false}, lifecycle, screen, debugOptions);
  if (!window) {
    std::fprintf(stderr, "slidepaint: no window could be opened; try --headless\n");
    return 1;
  }
  // Vsync is off in the window; frames are paced to the display's rate (60 above 91 Hz).
  if (options.fps) lifecycle.SetTargetFrameRate(*options.fps);
  else lifecycle.ConfigureFrameRateFromDisplay();
  std::printf("Display %.2f Hz: target %d fps.\n", lifecycle.RefreshRate(), lifecycle.TargetFrameRate());
  audio = engine::AudioSystem::Create(window->AudioBackend());
  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
  scenes.LoadScene("Demo");
  engine::EventSystem events;
  runner.SetEventSystem(&events);
  runner.SetFrameBuilder(engine::AppRunner::ActiveSceneAndUi(scenes, sprites));
  engine::ScopedConnection shotTicker;
  if (options.screenshot) {
    // Read-back is slow: only the frame that will be saved asks for it.
    shotTicker = loop.AddTicker(engine::FramePhase::LateUpdate, [&](const engine::FrameTime& t) {
      if (!options.frames || static_cast<long>(t.frameCount) + 1 >= *options.frames) window->Renderer().RequestScreenshot();
    });
  }
  const long ran = window->Run(runner, loop, options.frames);
  if (options.screenshot) {
    if (auto shot = window->Renderer().Screenshot(); shot && engine::WritePng(*shot, *options.screenshot))
      std::printf("Saved a screenshot to %s\n", options.screenshot->c_str());
  }
  std::printf("Ran %ld frames.\n", ran);
  return 0;
}
