#include "DemoScene.h"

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

#include "engine/core/FrameLoop.h"
#include "engine/debug/DebugOptions.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "screen/field/LevelSpawner.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/LevelText.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

// The play scene on the first shipped level: a corridor of five floor cells, the ball on the second,
// the start painted.
struct PlayFixture {
  explicit PlayFixture(std::function<void(demo::DemoScene::Services&)> adjust = {}) {
    scene.Attach(loop);
    demo::DemoScene::Services services;
    services.input = &input;
    services.events = &events;
    services.levelsRoot = std::filesystem::path(BW_ASSETS_DIR) / "levels";
    if (adjust) adjust(services);
    play = std::make_unique<demo::DemoScene>(scene, std::move(services));
  }

  void Frame(std::vector<InputEvent> events = {}) {
    input.BeginFrame();
    for (const auto& event : events) input.Feed(event);
    this->events.Process(input);
    loop.Step(1.0 / 60.0);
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
  engine::Scene scene;
  engine::Input input;
  std::unique_ptr<demo::DemoScene> play;
};

TEST(DemoScene, BallSlidesBetweenCellsAndStopsOnTheCellTheModelPainted) {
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

TEST(DemoScene, ADragOnTheFieldCountsAsASwipeFromAFifthOfAnInchAndOneBegunOnTheUiNever) {
  // No screen given: the fallback density of 160 dpi makes a fifth of an inch 32 pixels.
  struct Case {
    const char* where;
    glm::vec2 from;
    float dragPx;
    int moves;
  };
  const glm::vec2 field{500, 1200}, button{540, 240}, panel{540, 450};
  for (const Case c : {Case{"field", field, 31, 0}, Case{"field", field, 33, 1}, Case{"button", button, 200, 0},
                       Case{"panel", panel, 200, 0}}) {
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
TEST(DemoScene, SolvedButtonLevelGivesWayToTheNextWhileItsButtonIsUp) {
  engine::testing::TempDirectory levels{"demo-scene-levels"};
  const auto write = [&](const char* file, const std::vector<std::string>& rows) {
    std::ofstream(levels / file) << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(rows));
  };
  write("plain.json", {"#####", "#S..#", "#####"});
  write("button.json", {"######", "#SB..#", "######"});  // Right solves it and raises the button
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"plain.json"},{"file":"button.json"},)"
      << R"({"file":"button.json"},{"file":"plain.json"}]}]})";
  PlayFixture f([&](demo::DemoScene::Services& services) { services.levelsRoot = levels.Path(); });
  for (int level = 0; level < 3; ++level) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::D)});
    f.Frame({InputEvent::Key(InputEvent::Type::KeyUp, KeyCode::D)});
    for (int i = 0; i < 60; ++i) f.Frame();  // the slide, then the 0.7 s pause
  }
  EXPECT_EQ(f.play->LevelsCompleted(), 3) << f.play->PanelText();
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

TEST(DemoScene, APassedOverBrokenLevelMovesTheProgressToTheLevelPlayed) {
  BrokenFirstLevel levels;
  std::vector<int> skipped, solved;
  PlayFixture f([&](demo::DemoScene::Services& services) {
    services.levelsRoot = levels.dir.Path();
    services.onLevelSkipped = [&](int progress) { skipped.push_back(progress); };
    services.onLevelCompleted = [&](int index) { solved.push_back(index); };
  });
  EXPECT_EQ(skipped, std::vector<int>{1}) << "the next start opens the level being played";
  ASSERT_EQ(f.play->LevelIndex(), 1);
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  EXPECT_EQ(solved, std::vector<int>{1});
  EXPECT_EQ(skipped.size(), 1u);
}

TEST(DemoScene, ThePanelSaysOnceThatProgressCannotBeSavedAndTakesItBack) {
  std::string problem = "the disk is full";
  int asked = 0;
  PlayFixture f([&](demo::DemoScene::Services& services) {
    services.saveProblem = [&] {
      ++asked;
      return problem;
    };
  });
  EXPECT_NE(f.play->PanelText().find("Progress can't be saved: the disk is full"), std::string::npos);
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_EQ(asked, 1) << "asked at the start and after each saved level, not every frame";
  problem.clear();
  for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D}) {
    f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, key)});
    for (int i = 0; i < 40; ++i) f.Frame();
  }
  EXPECT_EQ(f.play->PanelText().find("Progress can't be saved"), std::string::npos);
}

// The game settings' bump leans the camera's rig toward each move; a move the other way leans it back
// past where it stood.
TEST(DemoScene, EachMoveLeansTheCameraTowardIt) {
  // A corridor with a cell below its left end: left and right both slide, and neither solves it.
  engine::testing::TempDirectory levels{"demo-scene-lean"};
  std::ofstream(levels / "corridor.json")
      << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText({"#######", "#..S..#", "#.#####", "#######"}));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"corridor.json"}]}]})";
  PlayFixture f([&](demo::DemoScene::Services& services) {
    services.levelsRoot = levels.Path();
    services.assets = BW_ASSETS_DIR;  // the shipped settings: the bump leans by its multiplier
  });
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
TEST(DemoScene, ASolvedLevelsFieldStaysOnScreenUntilItHasSlidAway) {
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
  for (int i = 0; i < 60 && f.play->LevelIndex() == 0; ++i) f.Frame();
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

TEST(DemoScene, TheDebugPanelChangesTheBallTheSchemeAndTheWallsAtOnce) {
  engine::DebugOptions panel;
  PlayFixture f([&](demo::DemoScene::Services& services) { services.debugPanel = &panel; });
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

}  // namespace
