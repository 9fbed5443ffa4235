// Slide Paint: picks the front end (window or --headless), builds the engine services the boot
// relies on (frame loop, tweens, scene loader, input settings, frame rate, the native shim), listens
// for deep links and runs the frame loop. The game itself is composed by the GameRoot: the
// gameplay scene opens the game screen on the player's current level.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsWiring.h"
#include "GameRoot.h"
#include "ads/AdsController.h"
#include "SolutionPlayer.h"
#include "core/AppIdentity.h"
#include "core/DesktopNative.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "backends/sdl_gl/SystemUrlOpener.h"
#include "core/PrefsSaveService.h"
#include "boot/ConsentFormPopup.h"
#include "boot/SplashScreenController.h"
#include "boot/TermOfUsePopup.h"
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
// A scripted run waits this long at most for the boot to put the level up (the boot's own waits are
// 3 s each).
constexpr long kBootFrameLimit = 900;
// A Solve step gives up after this many frames (a minute of play, its ads included).
constexpr long kSolveFrameLimit = 3600;
// Those frames pass in milliseconds, while the stand-ins answer from threads of their own in real
// time; past them, frames come a millisecond apart until this much real time has passed as well.
constexpr auto kBootRealTimeLimit = std::chrono::seconds(3);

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
// from 10 frames after the level comes up (--frames then counts from there too) (a slide asked for while the balls move waits for them).
// Steps are W, A, S, D, Up, Down, Left, Right, R (restart) and SwipeUp/SwipeDown/SwipeLeft/SwipeRight
// (a one-inch drag). Agree (the terms), Accept and Decline (the consent form) answer the boot's
// popups as they come up, in the order given. Each Solve plays one level by its stored solution
// after the timed steps (see SolutionPlayer); --frames then counts from the last one solved.
constexpr long kScriptFirstFrame = 10;
constexpr long kScriptSpacing = 40;

bool QueueScript(const std::vector<std::string>& steps, long firstFrame, engine::ScriptedInputSource& source,
                 const engine::Screen& screen, std::string& error) {
  using engine::KeyCode;
  const std::pair<const char*, KeyCode> keys[] = {{"W", KeyCode::W},   {"A", KeyCode::A},         {"S", KeyCode::S},
                                                  {"D", KeyCode::D},   {"Up", KeyCode::Up},       {"Down", KeyCode::Down},
                                                  {"Left", KeyCode::Left}, {"Right", KeyCode::Right}};
  const std::pair<const char*, glm::vec2> swipes[] = {
      {"SwipeUp", {0, 1}}, {"SwipeDown", {0, -1}}, {"SwipeLeft", {-1, 0}}, {"SwipeRight", {1, 0}}};
  long frame = firstFrame;
  for (const std::string& step : steps) {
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
              "SwipeLeft, SwipeRight, Agree, Accept, Decline, Solve";
      return false;
    }
    frame += kScriptSpacing;
  }
  return true;
}

std::vector<std::string> SplitSteps(const std::string& script) {
  std::vector<std::string> steps;
  std::size_t begin = 0;
  while (begin <= script.size()) {
    const std::size_t end = std::min(script.find(',', begin), script.size());
    steps.push_back(script.substr(begin, end - begin));
    begin = end + 1;
  }
  return steps;
}

bool IsPopupStep(const std::string& step) { return step == "Agree" || step == "Accept" || step == "Decline"; }

// Presses the button of the boot popup a step answers, once that popup is up; false while it is not.
bool AnswerPopup(const std::string& step, engine::Node& overlays) {
  if (step == "Agree") {
    for (auto* terms : overlays.GetComponentsInChildren<BW::Boot::TermOfUsePopup>())
      if (terms->agreeButton && !terms->Allowed()) {
        std::printf("Script: agreed to the terms of use\n");
        terms->agreeButton->Press();
        return true;
      }
    return false;
  }
  for (auto* form : overlays.GetComponentsInChildren<BW::Boot::ConsentFormPopup>()) {
    engine::Button* button = step == "Accept" ? form->acceptButton : form->declineButton;
    if (!button) continue;
    std::printf("Script: %s consent\n", step == "Accept" ? "accepted" : "declined");
    button->Press();
    return true;
  }
  return false;
}

// True while a boot popup is up that nobody has answered yet: a headless run without the step for it
// waits no longer for the level.
bool APopupWaitsForAnAnswer(engine::Node& overlays) {
  for (auto* terms : overlays.GetComponentsInChildren<BW::Boot::TermOfUsePopup>())
    if (!terms->Allowed()) return true;
  for (auto* form : overlays.GetComponentsInChildren<BW::Boot::ConsentFormPopup>())
    if (!form->IsAnswered()) return true;
  return false;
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

// Takes "NAME VALUE" out of the arguments; false (said on stderr: NAME needs `what`) when the value
// is missing.
bool TakeValueOption(std::vector<std::string>& args, const std::string& name, const char* what,
                     std::optional<std::string>& value) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != name) continue;
    if (std::next(it) == args.end()) {
      std::fprintf(stderr, "slidepaint: %s needs %s\n", name.c_str(), what);
      return false;
    }
    value = *std::next(it);
    args.erase(it, it + 2);
    return true;
  }
  return true;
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
  if (!TakeValueOption(args, "--script", "a list of steps, such as A,S,D", script)) return 2;
  // "--scheme Dark" and "--walls ExtraRounded" pick the look the game starts with.
  std::optional<BW::Screen::ColorScheme> scheme;
  std::optional<BW::Screen::WallMeshType> walls;
  if (!TakeEnumOption(args, "--scheme", scheme) || !TakeEnumOption(args, "--walls", walls)) return 2;
  // "--ads-script FILE": what the simulated ad network does (assets/sdk/mediation.json by default).
  std::optional<std::string> adsScript;
  if (!TakeValueOption(args, "--ads-script", "a JSON file, such as assets/sdk/mediation.json", adsScript)) return 2;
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
  // Destroyed before the loop: a native answer still on its way reaches the loop's queue, never a
  // program half torn down.
  struct NativeAnswers {
    ~NativeAnswers() { BW::Core::WaitForNativeAnswers(); }
  } nativeAnswers;
  engine::TweenManager tweens(loop);
  // Before the scenes: their views hold connections to its world pointer.
  engine::EventSystem events;
  engine::SceneLoader scenes(loop);
  engine::Input input;
  engine::Screen screen;
  engine::AppLifecycle lifecycle;
  engine::UrlRegistry urls;
  auto debugOptions = std::make_shared<engine::DebugOptions>();
  AddEngineDebugEntries(*debugOptions, loop, lifecycle, links);
  const auto sprites = engine::SpriteLibrary::WithDefaults();
  BW::Screen::RegisterHudSprites(*sprites);

  // The level reached survives a restart: it is kept in the preferences store of the data directory.
  const auto store = OpenStore(dataFolder);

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

  // The front end first: the game's sounds play through its audio.
  std::unique_ptr<engine::HeadlessPlatform> headless;
  std::unique_ptr<engine::SdlPlatform> window;
  std::shared_ptr<engine::AudioSystem> audio;
  const std::vector<std::string> steps = script ? SplitSteps(*script) : std::vector<std::string>();
  std::vector<std::string> popupSteps, playSteps;
  int solves = 0;
  for (const auto& step : steps) {
    if (step == "Solve") {
      ++solves;
    } else {
      (IsPopupStep(step) ? popupSteps : playSteps).push_back(step);
    }
  }
  if (options.headless) {
    headless = std::make_unique<engine::HeadlessPlatform>(loop, input, lifecycle, screen);
    audio = headless->Audio();
    engine::ScriptedInputSource check;
    if (!QueueScript(playSteps, 0, check, screen, error)) {
      std::fprintf(stderr, "slidepaint: %s\n", error.c_str());
      return 2;
    }
  } else {
    if (script) std::printf("--script plays only with --headless; the window takes the keyboard and mouse.\n");
    engine::SystemUrlOpener::RegisterDefaults(urls);
    window = engine::SdlPlatform::Create({"Slide Paint", options.width, options.height, false}, lifecycle, screen, debugOptions);
    if (!window) {
      std::fprintf(stderr, "slidepaint: no window could be opened; try --headless\n");
      return 1;
    }
    audio = engine::AudioSystem::Create(window->AudioBackend());
  }

  app::GamePlatform platform;
  platform.audio = audio;
  platform.input = &input;
  platform.events = &events;
  platform.screen = &screen;
  platform.loop = &loop;
  platform.assets = BW_ASSETS_DIR;
  platform.store = store;
  platform.lifecycle = &lifecycle;
  // The event log and the activated remote values stay with the progress.
  if (dataFolder.keepsProgress) platform.dataDirectory = dataFolder.path;
  platform.debugPanel = debugOptions.get();
  platform.colorScheme = scheme;
  platform.walls = walls;
  platform.remoteConfig = remoteConfig;
  platform.adsScript = adsScript.value_or("");
  // In a window the network draws its ads and the player watches them; headless its script decides.
  platform.window = !options.headless;
  platform.soundsInBackground = true;
  // The root outlives the scenes it builds.
  auto root = std::make_unique<app::GameRoot>(std::move(platform));
  // The boot sets the touch, the tween room and the frame rate (the display's, or --fps).
  root->Boot({&scenes, &links, &input, &lifecycle, &tweens, &urls, options.fps});
  // A line per committed level: scripted runs (the kill soak) check that none of them is lost.
  const auto saves = root->Project().Resolve<BW::Core::ISaveService>();
  engine::ScopedConnection progressSaved = root->Progress().LevelCompleted.Connect([&](BW::Gameplay::LevelCategory category) {
    if (!saves->SaveProblem().empty()) return;
    std::printf("Progress saved: %d\n", root->Progress().GetCurrentProgressData(category));
    std::fflush(stdout);
  });

  // Says which of the boot's popups came up; the script answers them, then starts playing once the
  // level is up.
  bool termsShown = false, consentShown = false, playing = false;
  std::size_t popupStep = 0;
  // At the end of the first frame, once it has been presented. Flushed at once: the start-up
  // measurement times these lines as they come.
  engine::ScopedConnection firstFrameSaid = loop.AddTicker(engine::FramePhase::EndOfFrame, [&](const engine::FrameTime& t) {
    if (t.frameCount != 0) return;
    std::printf("Boot: the first frame is drawn\n");
    std::fflush(stdout);
  });
  engine::ScopedConnection bootWatch = loop.AddTicker(engine::FramePhase::LateUpdate, [&](const engine::FrameTime&) {
    if (playing) return;
    engine::Node& overlays = *root->Overlays();
    if (!termsShown && !overlays.GetComponentsInChildren<BW::Boot::TermOfUsePopup>().empty()) {
      termsShown = true;
      std::printf("Boot: the terms of use are shown\n");
    }
    if (!consentShown && !overlays.GetComponentsInChildren<BW::Boot::ConsentFormPopup>().empty()) {
      consentShown = true;
      std::printf("Boot: the consent form is shown\n");
    }
    if (popupStep < popupSteps.size() && AnswerPopup(popupSteps[popupStep], overlays)) ++popupStep;
    // Playable once the game screen is up and the splash over it has faded away.
    if (!root->CurrentGameScreen()) return;
    for (auto* splash : overlays.GetComponentsInChildren<BW::Boot::SplashScreenController>())
      if (splash->Overlay()) return;
    playing = true;
    std::printf("Boot: the level is up on frame %llu\n", static_cast<unsigned long long>(loop.Time().frameCount));
    std::fflush(stdout);
    if (headless) QueueScript(playSteps, headless->Script().Frame() + kScriptFirstFrame, headless->Script(), screen, error);
  });
  // The consent the boot gave the ads controller (the network gets it when the controller starts).
  const auto sayAdFlags = [&] {
    const auto consent = root->Ads().controller->HasUserConsent();
    std::printf("Ad consent flag: %s\n", !consent ? "not given yet" : *consent ? "consent" : "no consent");
  };

  if (headless) {
    headless->Runner().SetEventSystem(&events);
    headless->Runner().SetFrameBuilder(engine::AppRunner::ActiveSceneAndUi(scenes, sprites));
    // The frames asked for count from the end of the boot, however long its worker threads took to
    // answer, so scripted timings are exact and a returning launch always has its level up: the end
    // is the level coming up, or a boot popup that no step of the script answers.
    long ran = 0;
    {
      // Counted from the last of those frames: on a busy machine they alone can take seconds.
      std::optional<std::chrono::steady_clock::time_point> framesSpent;
      while (!playing && !lifecycle.IsQuitRequested() &&
             !(popupStep >= popupSteps.size() && APopupWaitsForAnAnswer(*root->Overlays()))) {
        if (ran >= kBootFrameLimit) {
          const auto now = std::chrono::steady_clock::now();
          if (!framesSpent) framesSpent = now;
          if (now - *framesSpent >= kBootRealTimeLimit) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ran += headless->Run(1, kHeadlessStep);
      }
    }
    // The timed steps first, then the Solve steps; the player keeps answering popups in the frames
    // after the last one. A level the solutions cannot finish stops the run at the limit.
    std::unique_ptr<app::SolutionPlayer> solver;
    engine::ScopedConnection solverTicker;
    if (solves > 0 && playing) {
      while (!headless->Script().Finished() && !lifecycle.IsQuitRequested()) ran += headless->Run(1, kHeadlessStep);
      solver = std::make_unique<app::SolutionPlayer>(
          *root, headless->Script(), app::SolutionPlayer::ReadSolutions(std::filesystem::path(BW_ASSETS_DIR) / "levels"), solves);
      solverTicker = loop.AddTicker(engine::FramePhase::LateUpdate, [&solver](const engine::FrameTime&) { solver->Tick(); });
      const long limit = ran + kSolveFrameLimit * solves;
      while (!solver->Done() && ran < limit && !lifecycle.IsQuitRequested()) ran += headless->Run(1, kHeadlessStep);
      if (!solver->Done()) std::printf("Script: %d levels were left unsolved\n", solver->LevelsLeft());
    }
    ran += headless->Run(options.frames.value_or(kDefaultHeadlessFrames), kHeadlessStep);
    std::printf("Ran %ld headless frames (%.2f s of game time, target %d fps); last frame: %zu meshes, %zu trails, "
                "%zu particle systems, %zu UI items.\n",
                ran, loop.Time().time, lifecycle.TargetFrameRate(), headless->Renderer().LastMeshCount(),
                headless->Renderer().LastTrailCount(), headless->Renderer().LastParticleSystemCount(),
                headless->Renderer().LastUiCount());
    sayAdFlags();
    if (root->CurrentGameScreen()) {
      std::printf("Level %d of %d: %d of %d floor cells painted in %d moves; %d levels completed.\n",
                  root->LevelIndex() + 1, root->LevelCount(), root->PaintedCells(), root->FloorCells(),
                  root->MovesDone(), root->LevelsCompleted());
    }
    return 0;
  }

  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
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
  std::printf("Display %.2f Hz: target %d fps.\n", lifecycle.RefreshRate(), lifecycle.TargetFrameRate());
  if (options.screenshot) {
    if (auto shot = window->Renderer().Screenshot(); shot && engine::WritePng(*shot, *options.screenshot))
      std::printf("Saved a screenshot to %s\n", options.screenshot->c_str());
  }
  std::printf("Ran %ld frames.\n", ran);
  return 0;
}
