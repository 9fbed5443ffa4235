// Slide Paint: picks the front end (window or --headless), builds the engine services the boot
// relies on (frame loop, tweens, scene loader, input settings, frame rate, the native shim), listens
// for deep links and runs the frame loop. The game itself is composed by the GameRoot: the
// gameplay scene opens the game screen on the player's current level.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "GameRoot.h"
#include "core/AppIdentity.h"
#include "core/DesktopNative.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "backends/sdl_gl/SystemUrlOpener.h"
#include "core/PrefsSaveService.h"
#include "engine/app/AppOptions.h"
#include "engine/app/DeepLinkSocket.h"
#include "engine/app/DeepLinks.h"
#include "engine/app/SingleInstance.h"
#include "engine/app/UrlRegistry.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOptions.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "remote/RemoteConfigInstaller.h"
#include "screen/gamescreen/GameScreen.h"
#include "screen/hud/HudSprites.h"
#include "utilities/EnumUtils.h"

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

// Headless play for checks and trials: "--script A,S,D" presses one key per step, 40 frames apart
// from frame 10 (a slide asked for while the balls move waits for them). Steps are W, A, S, D, Up,
// Down, Left, Right, R (restart) and SwipeUp/SwipeDown/SwipeLeft/SwipeRight (a one-inch drag).
constexpr long kScriptFirstFrame = 10;
constexpr long kScriptSpacing = 40;

bool QueueScript(const std::string& script, engine::ScriptedInputSource& source, const engine::Screen& screen,
                 std::string& error) {
  using engine::KeyCode;
  const std::pair<const char*, KeyCode> keys[] = {{"W", KeyCode::W},   {"A", KeyCode::A},         {"S", KeyCode::S},
                                                  {"D", KeyCode::D},   {"Up", KeyCode::Up},       {"Down", KeyCode::Down},
                                                  {"Left", KeyCode::Left}, {"Right", KeyCode::Right}};
  const std::pair<const char*, glm::vec2> swipes[] = {
      {"SwipeUp", {0, 1}}, {"SwipeDown", {0, -1}}, {"SwipeLeft", {-1, 0}}, {"SwipeRight", {1, 0}}};
  long frame = kScriptFirstFrame;
  std::size_t begin = 0;
  while (begin <= script.size()) {
    const std::size_t end = std::min(script.find(',', begin), script.size());
    const std::string step = script.substr(begin, end - begin);
    begin = end + 1;
    bool known = false;
    for (const auto& [name, key] : keys) {
      if (step == name) {
        source.Tap(frame, key);
        known = true;
      }
    }
    for (const auto& [name, direction] : swipes) {
      if (step == name) {
        const glm::vec2 centre{540, 960};
        source.Swipe(frame, centre, centre + direction * screen.InchesToPixels(1), 6);
        known = true;
      }
    }
    if (step == "R") {
      source.At(frame, engine::InputEvent::Typed("r"));
      known = true;
    }
    if (!known) {
      error = "--script step \"" + step + "\" is not one of W, A, S, D, Up, Down, Left, Right, R, SwipeUp, SwipeDown, "
              "SwipeLeft, SwipeRight";
      return false;
    }
    frame += kScriptSpacing;
  }
  return true;
}

// The player's store in the data folder, made private before SQLite first writes it; in memory
// for the session when the folder cannot keep progress (PrepareDataFolder said why).
std::shared_ptr<engine::IPreferences> OpenStore(const engine::DataFolder& folder) {
  if (!folder.keepsProgress) return std::make_shared<engine::MemoryPreferences>();
  const auto file = folder.path / "preferences.sqlite";
  std::error_code error;
  engine::CreatePrivateFile(file, error);  // when it cannot be made, the store's own open says why
  return std::make_shared<engine::SqlitePreferences>(file);
}

// Takes "NAME VALUE" out of the arguments; false (said on stderr) for a missing or unknown value.
template <class E>
bool TakeEnumOption(std::vector<std::string>& args, const std::string& name, std::optional<E>& value) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != name) continue;
    std::string names;
    for (auto member : BW::Utilities::EnumMembers<E>::Values) {
      const std::string_view text = BW::Utilities::EnumName(member);
      names += (names.empty() ? "" : ", ") + std::string(text);
      if (std::next(it) != args.end() && *std::next(it) == text) value = member;
    }
    if (!value) {
      std::fprintf(stderr, "slidepaint: %s takes one of %s\n", name.c_str(), names.c_str());
      return false;
    }
    args.erase(it, it + 2);
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The play script is this program's own option; the rest are the engine's.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> script;
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != "--script") continue;
    if (std::next(it) == args.end()) {
      std::fprintf(stderr, "slidepaint: --script needs a list of steps, such as A,S,D\n");
      return 2;
    }
    script = *std::next(it);
    args.erase(it, it + 2);
    break;
  }
  // "--scheme Dark" and "--walls ExtraRounded" pick the look the game starts with.
  std::optional<BW::Screen::ColorScheme> scheme;
  std::optional<BW::Screen::WallMeshType> walls;
  if (!TakeEnumOption(args, "--scheme", scheme) || !TakeEnumOption(args, "--walls", walls)) return 2;
  BW::Remote::RemoteConfigOptions remoteConfig;
  if (!BW::Remote::TakeRemoteConfigOption(args, remoteConfig, error)) {
    std::fprintf(stderr, "slidepaint: %s\n", error.c_str());
    return 2;
  }
  const auto parsed = engine::AppOptions::Parse(args, error);
  if (!parsed) {
    std::fprintf(stderr, "slidepaint: %s\n%s\n", error.c_str(), engine::AppOptions::Usage());
    return 2;
  }
  const engine::AppOptions& options = *parsed;
  if (options.help) {
    std::printf("%s\n", engine::AppOptions::Usage());
    return 0;
  }

  // One game per data folder: a second one hands its launch link over and stops before it opens the
  // store, so two games never write one player's progress over each other.
  engine::DeepLinks links;
  if (options.openUrl && links.SetLaunchUrl(*options.openUrl)) std::printf("Launch link: %s\n", links.AbsoluteUrl().c_str());
  const engine::DataFolder dataFolder = engine::PrepareDataFolder(engine::DefaultDataDirectory());
  std::unique_ptr<engine::SingleInstance> instanceLock;
  if (dataFolder.keepsProgress) {
    auto claim = engine::SingleInstance::ClaimFolder(dataFolder.path, links.AbsoluteUrl());
    if (claim.outcome != engine::SingleInstance::Outcome::First) {
      std::fprintf(claim.outcome == engine::SingleInstance::Outcome::HandedOver ? stdout : stderr, "%s\n",
                   claim.message.c_str());
      return claim.outcome == engine::SingleInstance::Outcome::HandedOver ? 0 : 1;
    }
    instanceLock = std::move(claim.lock);
  }

  // Before anything asks the native layer: the shim reports this build's number and reads our assets.
  BW::Core::InstallDesktopShim(BW::Core::AppIdentity::FromBuild(), BW_ASSETS_DIR);

  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  tweens.SetCapacity(kTweenCapacity, kSequenceCapacity);
  // Before the scenes: their views hold connections to its world pointer.
  engine::EventSystem events;
  // The root outlives the scene it builds.
  std::unique_ptr<app::GameRoot> root;
  engine::ScopedConnection progressSaved;
  engine::SceneLoader scenes(loop);
  engine::Input input;
  input.SetMultiTouchEnabled(false);  // the game is played with one finger
  engine::Screen screen;
  engine::AppLifecycle lifecycle;
  engine::UrlRegistry urls;
  auto debugOptions = std::make_shared<engine::DebugOptions>();
  AddEngineDebugEntries(*debugOptions, loop, lifecycle, links);
  const auto sprites = engine::SpriteLibrary::WithDefaults();

  // The level reached survives a restart: it is kept in the preferences store of the data directory.
  const auto store = OpenStore(dataFolder);
  auto saves = std::make_shared<BW::Core::PrefsSaveService>(store);
  BW::Screen::RegisterHudSprites(*sprites);

  // The gameplay scene is registered by name and loaded through the loader; the root composes it.
  std::shared_ptr<engine::AudioSystem> audio;
  scenes.Register("Gameplay", [&](engine::Scene& scene) {
    app::GamePlatform platform;
    platform.audio = audio;
    platform.input = &input;
    platform.events = &events;
    platform.screen = &screen;
    platform.loop = &loop;
    platform.assets = BW_ASSETS_DIR;
    platform.saves = saves;
    platform.store = store;
    platform.lifecycle = &lifecycle;
    // The event log and the activated remote values stay with the progress.
    if (dataFolder.keepsProgress) platform.dataDirectory = dataFolder.path;
    platform.debugPanel = debugOptions.get();
    platform.colorScheme = scheme;
    platform.walls = walls;
    platform.remoteConfig = remoteConfig;
    root = std::make_unique<app::GameRoot>(std::move(platform));
    // A line per committed level: scripted runs (the kill soak) check that none of them is lost.
    progressSaved = root->Progress().LevelCompleted.Connect([&](BW::Gameplay::LevelCategory category) {
      if (!saves->SaveProblem().empty()) return;
      std::printf("Progress saved: %d\n", root->Progress().GetCurrentProgressData(category));
      std::fflush(stdout);
    });
    root->BuildGameplayScene(scene);
  });

  // Our own links open inside the game, whichever way they come.
  urls.RegisterScheme("slidepaint", [&links](const std::string& url) { return links.Deliver(url); });
  auto linkConnection = links.LinkActivated.Connect([](const std::string& url) { std::printf("Deep link: %s\n", url.c_str()); });
  // Links from other programs only through a folder no one else can reach into.
  std::unique_ptr<engine::DeepLinkSocket> linkSocket;
  if (dataFolder.isPrivate) {
    linkSocket = engine::DeepLinkSocket::Open(dataFolder.path, [&loop, &links](std::string url) {
      if (!engine::DeepLinks::IsAcceptable(url)) return false;
      loop.Post([&links, url] { links.Deliver(url); });
      return true;
    });
  }

  if (options.headless) {
    engine::HeadlessPlatform platform(loop, input, lifecycle, screen);
    audio = platform.Audio();
    if (script && !QueueScript(*script, platform.Script(), screen, error)) {
      std::fprintf(stderr, "slidepaint: %s\n", error.c_str());
      return 2;
    }
    scenes.LoadScene("Gameplay");
    // No display to ask: the rule gives 60 for an unknown refresh rate, the rate the clock steps at.
    const int fps = options.fps.value_or(lifecycle.ConfigureFrameRateFromDisplay());
    lifecycle.SetTargetFrameRate(fps);
    platform.Runner().SetEventSystem(&events);
    platform.Runner().SetFrameBuilder(engine::AppRunner::ActiveSceneAndUi(scenes, sprites));
    const long ran = platform.Run(options.frames.value_or(kDefaultHeadlessFrames), kHeadlessStep);
    std::printf("Ran %ld headless frames (%.2f s of game time, target %d fps); last frame: %zu meshes, %zu trails, "
                "%zu particle systems, %zu UI items.\n",
                ran, loop.Time().time, lifecycle.TargetFrameRate(), platform.Renderer().LastMeshCount(),
                platform.Renderer().LastTrailCount(), platform.Renderer().LastParticleSystemCount(),
                platform.Renderer().LastUiCount());
    if (root) {
      std::printf("Level %d of %d: %d of %d floor cells painted in %d moves; %d levels completed.\n",
                  root->LevelIndex() + 1, root->LevelCount(), root->PaintedCells(), root->FloorCells(),
                  root->MovesDone(), root->LevelsCompleted());
    }
    return 0;
  }

  if (script) std::printf("--script plays only with --headless; the window takes the keyboard and mouse.\n");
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
  scenes.LoadScene("Gameplay");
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
