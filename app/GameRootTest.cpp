#include "GameRoot.h"

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsWiring.h"
#include "ads/AdsController.h"
#include "ads/AdsService.h"
#include "boot/AdsConfigSettings.h"
#include "economy/EconomyBindingRows.h"
#include "economy/IPiggyBankService.h"
#include "economy/IWalletService.h"
#include "engine/core/FrameLoop.h"
#include "engine/testing/ContainerRows.h"
#include "engine/debug/DebugOptions.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "screen/field/LevelSpawner.h"
#include "screen/gamescreen/GameScreen.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/LevelText.h"
#include "core/PrefsSaveService.h"
#include "engine/prefs/SqlitePreferences.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include <nlohmann/json.hpp>

namespace {

using engine::InputEvent;
using engine::KeyCode;

// The game on the first shipped level: a corridor of five floor cells, the ball on the second,
// the start painted.
struct PlayFixture {
  explicit PlayFixture(std::function<void(app::GamePlatform&)> adjust = {}) {
    scene.Attach(loop);
    app::GamePlatform platform;
    platform.input = &input;
    platform.events = &events;
    platform.loop = &loop;
    platform.assets = BW_ASSETS_DIR;
    if (adjust) adjust(platform);
    play = std::make_unique<app::GameRoot>(std::move(platform));
    play->BuildGameplayScene(scene);
    Frame();  // the scene starts: the first level is on the game screen
  }

  void Frame(std::vector<InputEvent> events = {}) {
    input.BeginFrame();
    for (const auto& event : events) input.Feed(event);
    this->events.Process(input);
    loop.Step(1.0 / 60.0);
  }
  // Frames until the level in play is another one (at most `limit`).
  void UntilNextLevel(int limit = 400) {
    const int index = play->LevelIndex();
    for (int i = 0; i < limit && play->LevelIndex() == index; ++i) Frame();
  }
  // The ball's place on the field of the level in play, in cells.
  glm::vec3 Ball() const {
    if (const auto* level = play->Level(); level && !level->Balls().empty()) return level->Balls().front().root->LocalPosition();
    ADD_FAILURE() << "no ball on the field";
    return {};
  }

  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::EventSystem events;
  std::unique_ptr<app::GameRoot> play;  // outlives the scene it built
  engine::Scene scene{"Gameplay"};
  engine::Input input;
};

TEST(GameRoot, BallSlidesBetweenCellsAndStopsOnTheCellTheModelPainted) {
  PlayFixture f;
  auto& play = f.play;
  ASSERT_EQ(play->FloorCells(), 5);
  f.Frame();
  const float start = f.Ball().x;
  f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::A)});
  EXPECT_EQ(play->PaintedCells(), 2);
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    f.Frame();
    xs.push_back(f.Ball().x);
  }
  // One cell left: at least one frame shows it on the way, it never goes back or past, and it rests
  // exactly one cell over.
  EXPECT_TRUE(std::any_of(xs.begin(), xs.end(), [&](float x) { return x < start && x > start - 1; }));
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
  EXPECT_FLOAT_EQ(xs.back(), start - 1);
  EXPECT_EQ(play->MovesDone(), 1);
}

// The economy is the real one: the wallet starts with the shipped coins, and a solved level pays
// into the piggy bank of the same store.
TEST(GameRoot, ASolvedLevelPaysIntoThePiggyBank) {
  PlayFixture f;
  auto& gameplay = *f.play->Gameplay();
  const auto piggy = gameplay.Resolve<BW::Economy::IPiggyBankService>();
  EXPECT_GT(gameplay.Resolve<BW::Economy::IWalletService>()->Coins()->Count(), 0);
  const int before = piggy->Model().Coins();
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  f.UntilNextLevel();
  EXPECT_EQ(f.play->LevelIndex(), 1);
  EXPECT_GT(piggy->Model().Coins(), before);
}

// What the boot's ads step does, on a root built without the boot.
bool StartAds(PlayFixture& f) {
  const auto& controller = f.play->Ads().controller;
  controller->SetRetentionDay(0);
  controller->SetGameProgress(0);
  auto started = BW::Ads::IAdsControllerExtensions::InitializeAsync(
      *controller, f.play->Project().Resolve<BW::Boot::AdsConfigSettings>()->Prepare(false, 0));
  for (int i = 0; i < 120 && !started.IsCompleted(); ++i) f.Frame();
  return started.IsCompleted() && started.Result();
}

// The ads are the real ones: the game's ads service over the controller the boot starts, and a
// solved level asks the controller for the "level_finish" interstitial once.
TEST(GameRoot, ASolvedLevelAsksTheAdsControllerForTheLevelFinishInterstitial) {
  engine::DebugOptions panel;
  PlayFixture f([&](app::GamePlatform& platform) { platform.debugPanel = &panel; });
  EXPECT_TRUE(std::dynamic_pointer_cast<BW::Ads::AdsService>(f.play->Gameplay()->Resolve<BW::Ads::IAdsService>()));
  const auto controller = f.play->Project().Resolve<BW::Ads::IAdsController>();
  EXPECT_EQ(controller.get(), f.play->Ads().controller.get());
  ASSERT_TRUE(StartAds(f)) << "the controller started over the network";
  std::vector<std::string> asked;
  engine::ScopedConnection watch =
      controller->InterstitialWillShow.Connect([&](const std::string& placement) { asked.push_back(placement); });
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  f.UntilNextLevel();
  ASSERT_EQ(f.play->LevelIndex(), 1);
  EXPECT_EQ(asked, std::vector<std::string>{"level_finish"});

  // The debug panel's page shows the units and runs the console on them.
  const auto info = [&](const char* name) { return panel.Find("Ads", name)->info(); };
  EXPECT_EQ(info("Started"), "yes");
  for (int i = 0; i < 600 && !controller->IsInterstitialReady(); ++i) f.Frame();
  EXPECT_NE(info("Units").find("sp_inter_main Filled"), std::string::npos) << info("Units");
  const auto unit = controller->Units().FindUnit("sp_inter_main");
  ASSERT_TRUE(unit);
  int failures = 0;
  engine::ScopedConnection failed = unit->LoadFailed.Connect([&](auto&&...) { ++failures; });
  std::get<std::shared_ptr<engine::DebugOption<std::string>>>(panel.Find("Ads", "Console")->option)->Set("fail mi no-fill");
  ASSERT_TRUE(panel.Press("Ads", "Run console command"));
  EXPECT_EQ(failures, 1) << "the console faked the main interstitial's failed load";
}

// A key pressed while an interstitial covers the game does not move the ball under it; once the ad
// has closed, keys move it again.
TEST(GameRoot, NoMoveReachesTheLevelUnderAnAd) {
  engine::testing::TempDirectory data{"game-root-ad-input"};
  std::ofstream(data / "ads.json") << R"({"default": {"fill_rate": 1, "latency_ms": 0, "show_ms": 2000}})";
  std::ofstream(data / "remote.json") << R"({"ads_config": {"interstitial_pass_levels": 0, "minimum_interval": 0,
      "skip": {"first_sessions": 0, "seconds_from_app_install": 0, "seconds_from_session_start": 0, "triggers_count": 0},
      "placements": {"level_finish": {"show_every": 1, "self_interval": 0}}},
      "ads_minimum_interval": 0, "ads_skip_after_seconds_in_app": 0, "ads_skip_after_seconds_in_session": 0})";
  PlayFixture f([&](app::GamePlatform& platform) {
    platform.adsScript = data / "ads.json";
    platform.remoteConfig.source = (data / "remote.json").string();
  });
  ASSERT_TRUE(StartAds(f));
  const auto& controller = f.play->Ads().controller;
  for (int i = 0; i < 120 && !controller->IsInterstitialReady(); ++i) f.Frame();
  auto shown = f.play->Gameplay()->Resolve<BW::Ads::IAdsService>()->ShowInterstitial("level_finish");
  f.Frame();
  ASSERT_TRUE(f.play->Ads().networks.mediation->Showing()) << "the ad is on screen";
  const int painted = f.play->PaintedCells();
  f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::A)});
  f.Frame({InputEvent::Key(InputEvent::Type::KeyUp, KeyCode::A)});
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_EQ(f.play->PaintedCells(), painted) << "the key did not reach the level";
  EXPECT_EQ(f.play->MovesDone(), 0);
  for (int i = 0; i < 150 && !shown.IsCompleted(); ++i) f.Frame();
  ASSERT_TRUE(shown.IsCompleted());
  f.Frame();
  f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::A)});
  EXPECT_EQ(f.play->MovesDone(), 1) << "and keys move the ball again after the ad";
}

TEST(GameRoot, ADragOnTheFieldCountsAsASwipeFromAFifthOfAnInchAndOneBegunOnTheUiNever) {
  // No screen given: the fallback density of 160 dpi makes a fifth of an inch 32 pixels.
  struct Case {
    const char* where;
    glm::vec2 from;
    float dragPx;
    int moves;
  };
  const glm::vec2 field{500, 1000}, restart{128, 140}, hint{952, 140}, coins{900, 1800};
  for (const Case c : {Case{"field", field, 31, 0}, Case{"field", field, 33, 1}, Case{"restart", restart, 200, 0},
                       Case{"hint", hint, 200, 0}, Case{"coins", coins, 200, 0}}) {
    SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.dragPx));
    PlayFixture f;
    const glm::vec2 from = c.from;
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerDown, engine::PointerDevice::Mouse, 0, from)});
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerMove, engine::PointerDevice::Mouse, 0, from - glm::vec2(c.dragPx, 0))});
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerUp, engine::PointerDevice::Mouse, 0, from - glm::vec2(c.dragPx, 0))});
    for (int i = 0; i < 10; ++i) f.Frame();
    EXPECT_EQ(f.play->MovesDone(), c.moves);
  }
  // A finger taken away (the window lost focus) mid-drag is no swipe, though it went far enough for
  // a release to count (a drag held past 0.4 in moves the ball while the finger is still down).
  PlayFixture f;
  using engine::PointerDevice;
  f.Frame({InputEvent::Pointer(InputEvent::Type::PointerDown, PointerDevice::Touch, 1, field)});
  f.Frame({InputEvent::Pointer(InputEvent::Type::PointerMove, PointerDevice::Touch, 1, field - glm::vec2(50, 0))});
  f.Frame({InputEvent::Pointer(InputEvent::Type::PointerCancel, PointerDevice::Touch, 1, field - glm::vec2(50, 0))});
  for (int i = 0; i < 10; ++i) f.Frame();
  EXPECT_EQ(f.play->MovesDone(), 0);
}

// The next level opens from the task that ends the pause, inside the frame's Tasks phase. A solved
// button level whose drop is still pending, opened after the first pause of the run (so its drop
// check runs after that task), must not have its drop checked once it is closed.
TEST(GameRoot, SolvedButtonLevelGivesWayToTheNextWhileItsButtonIsUp) {
  engine::testing::TempDirectory levels{"game-root-levels"};
  const auto write = [&](const char* file, const std::vector<std::string>& rows) {
    std::ofstream(levels / file) << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(rows));
  };
  write("plain.json", {"#####", "#S..#", "#####"});
  write("button.json", {"######", "#SB..#", "######"});  // Right solves it and raises the button
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"plain.json"},{"file":"button.json"},)"
      << R"({"file":"button.json"},{"file":"plain.json"}]}]})";
  PlayFixture f([&](app::GamePlatform& platform) { platform.levelsRoot = levels.Path(); });
  for (int level = 0; level < 3; ++level) {
    for (int i = 0; i < 80; ++i) f.Frame();  // the level slides in and starts
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::D)});
    f.Frame({InputEvent::Key(InputEvent::Type::KeyUp, KeyCode::D)});
    f.UntilNextLevel();  // the slide, then the finish
  }
  EXPECT_EQ(f.play->LevelsCompleted(), 3);
  EXPECT_EQ(f.play->LevelIndex(), 3);
}

// A levels folder whose first entry is broken, then the first two shipped levels.
struct BrokenFirstLevel {
  BrokenFirstLevel() {
    const auto shipped = std::filesystem::path(BW_ASSETS_DIR) / "levels" / "default";
    std::ofstream(dir / "broken.json") << "{}";
    std::filesystem::copy_file(shipped / "default_0001.json", dir / "first.json");
    std::filesystem::copy_file(shipped / "default_0002.json", dir / "second.json");
    std::ofstream(dir / "levels_configs.json")
        << R"({"levelsConfigs":[{"id":1,"name":"Default","loopOffset":0,"levels":[)"
        << R"({"file":"broken.json","marker":0},{"file":"first.json","marker":0},{"file":"second.json","marker":0}]}]})";
  }
  engine::testing::TempDirectory dir;
};

TEST(GameRoot, APassedOverBrokenLevelMovesTheProgressToTheLevelPlayed) {
  BrokenFirstLevel levels;
  PlayFixture f([&](app::GamePlatform& platform) { platform.levelsRoot = levels.dir.Path(); });
  const auto stored = [&] { return f.play->Progress().GetCurrentProgressData(BW::Gameplay::LevelCategory::Regular); };
  EXPECT_EQ(stored(), 1) << "the next start opens the level being played";
  ASSERT_EQ(f.play->LevelIndex(), 1);
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  EXPECT_EQ(f.play->LevelsCompleted(), 1);
  EXPECT_EQ(stored(), 2);
}

TEST(GameRoot, ThePanelSaysOnceThatProgressCannotBeSavedAndTakesItBack) {
  std::string problem = "the disk is full";
  int asked = 0;
  PlayFixture f([&](app::GamePlatform& platform) {
    platform.saveProblem = [&] {
      ++asked;
      return problem;
    };
  });
  EXPECT_EQ(f.play->Notice(), "Progress can't be saved: the disk is full");
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_EQ(asked, 1) << "asked at the start and after each saved level, not every frame";
  problem.clear();
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  EXPECT_EQ(f.play->Notice(), "");
}

// The game settings' bump leans the camera's rig toward each move; a move the other way leans it back
// past where it stood.
TEST(GameRoot, EachMoveLeansTheCameraTowardIt) {
  // A corridor with a cell below its left end: left and right both slide, and neither solves it.
  engine::testing::TempDirectory levels{"game-root-lean"};
  std::ofstream(levels / "corridor.json")
      << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText({"#######", "#..S..#", "#.#####", "#######"}));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"corridor.json"}]}]})";
  // The shipped settings: the bump leans by its multiplier.
  PlayFixture f([&](app::GamePlatform& platform) { platform.levelsRoot = levels.Path(); });
  engine::Node* rig = nullptr;
  for (engine::Node* root : f.scene.Roots())
    if (root->Name() == "Camera Rig") rig = root;
  ASSERT_TRUE(rig);
  f.Frame();
  const glm::quat still = rig->LocalRotation();
  const auto move = [&](KeyCode key) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 60; ++i) f.Frame();
    return rig->LocalRotation();
  };
  const glm::quat left = move(KeyCode::A);
  EXPECT_GT(glm::angle(left * glm::inverse(still)), glm::radians(0.2f)) << "the view leans after a move";
  const glm::quat right = move(KeyCode::D);
  EXPECT_GT(glm::angle(right * glm::inverse(left)), glm::angle(left * glm::inverse(still)));
  EXPECT_EQ(f.play->MovesDone(), 2);
}

// The solved level's field slides out while the next one slides in, and goes once it is out.
TEST(GameRoot, ASolvedLevelsFieldStaysOnScreenUntilItHasSlidAway) {
  PlayFixture f;
  const auto fields = [&] {
    int live = 0;
    for (engine::Node* root : f.scene.Roots()) live += root->Name() == "Field" && !root->IsDestroyRequested() ? 1 : 0;
    return live;
  };
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  ASSERT_EQ(f.play->LevelIndex(), 0);
  f.UntilNextLevel();
  ASSERT_EQ(f.play->LevelIndex(), 1);
  EXPECT_EQ(fields(), 2) << "both fields show while they slide";
  // The slide waits 0.2 s and takes 1 s (the game settings' defaults).
  for (int i = 0; i < 70; ++i) f.Frame();
  EXPECT_EQ(fields(), 2);
  for (int i = 0; i < 5; ++i) f.Frame();
  EXPECT_EQ(fields(), 1) << "the old field is gone once it is out of view";
}

// Frames from a one-cell slide's start until the ball rests on the level in play.
int FramesOfOneCellSlide(PlayFixture& f) {
  f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::A)});
  int frames = 1;
  while (frames < 120 && f.play->Level()->Balls().front().movement->Model().IsMoveTweenActive()) {
    f.Frame();
    ++frames;
  }
  return frames;
}

TEST(GameRoot, TheDebugPanelChangesTheBallTheSchemeAndTheWallsAtOnce) {
  engine::DebugOptions panel;
  PlayFixture f([&](app::GamePlatform& platform) { platform.debugPanel = &panel; });
  const auto option = [&](const char* category, const char* name) {
    const auto* entry = panel.Find(category, name);
    EXPECT_TRUE(entry) << category << "/" << name;
    return entry;
  };
  const auto& field = f.play->Level()->Field();
  const auto walls = field.Style().WallsTileset;
  const auto wallMaterial = field.Materials().Walls;
  std::get<std::shared_ptr<engine::DebugOption<int>>>(option("Style", "Wall geometry")->option)->Set(2);
  EXPECT_NE(f.play->Level()->Field().Style().WallsTileset, walls) << "the walls are redrawn in the new geometry";
  std::get<std::shared_ptr<engine::DebugOption<int>>>(option("Style", "Colour scheme")->option)->Set(2);
  EXPECT_NE(f.play->Level()->Field().Materials().Walls, wallMaterial) << "the field takes the scheme's theme";

  const int usual = FramesOfOneCellSlide(f);
  f.Frame({InputEvent::Typed("r")});
  f.Frame();
  std::get<std::shared_ptr<engine::DebugOption<float>>>(option("Ball", "Start speed")->option)->Set(100);
  std::get<std::shared_ptr<engine::DebugOption<float>>>(option("Ball", "Acceleration")->option)->Set(400);
  EXPECT_LT(FramesOfOneCellSlide(f), usual) << "the next slide starts faster";
  EXPECT_TRUE(option("Ball", "Shine"));
  EXPECT_TRUE(option("Tiles", "Button time"));

  // The solver's walk draws its markers on the level in play.
  std::get<std::shared_ptr<engine::DebugOption<bool>>>(option("Field", "Solver steps")->option)->Set(true);
  ASSERT_TRUE(panel.Press("Field", "Walk A"));
  for (int i = 0; i < 120; ++i) f.Frame();
  EXPECT_FALSE(f.play->Level()->Steps()->Markers().empty());
}

// The F1 panel's "Gameplay" page reaches the game scene through the project's signal bus: it starts
// the chosen level as if those before it were completed, and completes the level on screen.
TEST(GameRoot, TheGameplayPageStartsTheChosenLevelAndCompletesTheOneOnScreen) {
  engine::DebugOptions panel;
  PlayFixture f([&](app::GamePlatform& platform) { platform.debugPanel = &panel; });
  std::get<std::shared_ptr<engine::DebugOption<int>>>(panel.Find("Gameplay", "Level Index")->option)->Set(5);
  ASSERT_TRUE(panel.Press("Gameplay", "Start_selected_Level"));
  f.UntilNextLevel();
  EXPECT_EQ(f.play->LevelIndex(), 4) << "level 5 is on screen";
  EXPECT_EQ(f.play->Progress().GetCurrentProgressData(BW::Gameplay::LevelCategory::Regular), 4);
  EXPECT_EQ(f.play->Gameplay()->Resolve<BW::Economy::IWalletService>()->GetByKey("passed_levels")->Count(), 4);
  for (int i = 0; i < 200 && f.play->CurrentGameScreen()->GameModel()->ResultType() != BW::Gameplay::GameResultType::Started; ++i)
    f.Frame();
  ASSERT_TRUE(panel.Press("Gameplay", "Complete Level"));
  f.UntilNextLevel();
  EXPECT_EQ(f.play->LevelsCompleted(), 1);
  EXPECT_EQ(f.play->LevelIndex(), 5);
}

}  // namespace

namespace {

// The first ten shipped levels, played through the game screen with their stored solutions: the
// game ends on level 11, and the store, opened again, says so.
TEST(GameRoot, TheFirstTenShippedLevelsPlayedByTheirSolutionsLeaveTheProgressOnLevelEleven) {
  engine::testing::TempDirectory data{"game-root-ten"};
  const auto file = data / "preferences.sqlite";
  std::vector<std::string> solutions;
  {
    std::ifstream manifest(std::filesystem::path(BW_ASSETS_DIR) / "levels" / "levels_configs.json");
    const auto configs = nlohmann::json::parse(manifest, nullptr, false);
    ASSERT_FALSE(configs.is_discarded());
    for (const auto& config : configs["levelsConfigs"])
      if (config.value("name", "") == "Default")
        for (const auto& level : config["levels"]) solutions.push_back(level.value("solution", ""));
  }
  ASSERT_GE(solutions.size(), 11u);
  {
    PlayFixture f([&](app::GamePlatform& platform) {
      platform.saves = std::make_shared<BW::Core::PrefsSaveService>(std::make_shared<engine::SqlitePreferences>(file));
    });
    const auto model = [&] { return f.play->CurrentGameScreen()->GameModel(); };
    for (int level = 0; level < 10; ++level) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " " + solutions[static_cast<std::size_t>(level)]);
      ASSERT_EQ(f.play->LevelIndex(), level);
      for (int i = 0; i < 200 && model()->ResultType() != BW::Gameplay::GameResultType::Started; ++i) f.Frame();
      for (char move : solutions[static_cast<std::size_t>(level)]) {
        const KeyCode key = move == 'U' ? KeyCode::W : move == 'D' ? KeyCode::S : move == 'L' ? KeyCode::A : KeyCode::D;
        f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
        f.Frame({InputEvent::Key(InputEvent::Type::KeyUp, key)});
        for (int i = 0; i < 300 && model()->IsAnyBallMoving(); ++i) f.Frame();
      }
      EXPECT_EQ(model()->ResultType(), BW::Gameplay::GameResultType::Complete);
      f.UntilNextLevel();
    }
    EXPECT_EQ(f.play->LevelIndex(), 10);
    EXPECT_EQ(f.play->LevelsCompleted(), 10);
  }
  BW::Gameplay::UserProgressService reopened(std::make_shared<BW::Gameplay::ProgressStorage>(
      std::make_shared<BW::Core::PrefsSaveService>(std::make_shared<engine::SqlitePreferences>(file))));
  EXPECT_EQ(reopened.GetCurrentProgressData(BW::Gameplay::LevelCategory::Regular), 10);
}

}  // namespace
namespace {

// The game scene's container, row by row in its installer's order, with how each binding is made.
TEST(GameRoot, TheGameplayContainersBindingsAreMadeAndInitialisedInTheirOrder) {
  using enum engine::testing::Made;
  const engine::testing::BindingRow rows[] = {
      // The service menu's scene pages (a stand-in while the menu is not built).
      {"BW::ServiceMenu::ServiceMenuGameActions", Initialised},
      // Ads: the service, its analytics and its popups.
      {"BW::Ads::AdsService", Lazy}, {"BW::Ads::AdsAnalytics", Lazy}, {"BW::Ads::GameAdPopupsController", Lazy},
      // Effects.
      {"BW::Screen::VfxFactory", Instance},
      // The game screen's parts, with the store's review card and its provider before the rate-us prompt.
      {"BW::Gameplay::LevelDataAdapter", Lazy}, {"BW::Gameplay::LoadLevelService", Lazy},
      {"sdk::review::ReviewManager", Instance}, {"BW::Ui::RateUs::AndroidProvider", Lazy},
      {"BW::Ui::RateUs::RateUsService", Lazy}, {"BW::Screen::ThemeLoader", Lazy}, {"BW::Screen::GameSettings", Instance},
      {"BW::Rating::AwardViewSettings", Instance}, {"BW::Services::InputService::UserInputService", Lazy},
      {"BW::Screen::GameScreenWorkerFactory", Lazy}, {"BW::Screen::LevelStarter", Lazy},
      // The UI, the HUD each game screen copies, and where the safe's prizes fly.
      {"BW::Ui::UiSpawn::UiSpawnService", Lazy}, {"BW::Ui::UiController", Lazy},
      {"BW::Screen::GameNavigationTemplate", Lazy}, {"BW::Economy::TargetProvider", Lazy},
      // Debug: the receiver of the "Gameplay" page's signals.
      {"BW::ServiceMenu::DebugSignalsReceiver", Lazy},
      // The level loops.
      {"BW::Gameplay::LevelsLoopInitializer", Lazy}, {"BW::Gameplay::LoopLevelsService", Eager},
      // The game: the level spawner and the camera, the style, the levels and hints, then what the game
      // screen and the level flow are handed.
      {"BW::Screen::SceneLevelSpawner", Lazy}, {"BW::Screen::GameCamera", Instance}, {"BW::Screen::GameStyleModel::InitSettings", Transient},
      {"BW::Screen::GameStyleModel", Lazy}, {"BW::Screen::GameResourcesCatalogue", Instance},
      {"BW::Gameplay::ILevelsConfig", Lazy}, {"BW::Gameplay::GameHintsService", Lazy},
      {"BW::Screen::LevelFlowServices", Lazy}, {"BW::Screen::GameScreenServices", Lazy},
      // The shop and the keys: the sounds the skins name, then the economy's own.
      {"BW::Screen::SoundLibrary", Lazy}};
  // The league's own.
  const engine::testing::BindingRow league[] = {
      {"BW::Rating::RatingSystem", Eager}, {"BW::Rating::OrvikRatingService", Lazy},
      {"BW::Rating::BotRatingService", Lazy}, {"BW::Rating::DebugRatingService", Lazy},
      {"BW::Rating::PlayerRatingObserver", Lazy}, {"BW::Rating::LastSeenPlaceTracker", Lazy},
      {"BW::Rating::ProfileService", Lazy}};
  std::vector<engine::testing::BindingRow> all(std::begin(rows), std::end(rows));
  all.insert(all.end(), std::begin(BW::Economy::testing::kEconomyBindingRows), std::end(BW::Economy::testing::kEconomyBindingRows));
  all.insert(all.end(), std::begin(league), std::end(league));
  PlayFixture f;
  engine::Container& g = *f.play->Gameplay();
  const auto eager = engine::testing::ExpectBindingRows(g, all);
  // The eager ones are begun first, in binding order.
  ASSERT_GE(g.Made().size(), eager.size());
  EXPECT_EQ(std::vector<std::string>(g.Made().begin(), g.Made().begin() + static_cast<long>(eager.size())), eager);
}

}  // namespace
