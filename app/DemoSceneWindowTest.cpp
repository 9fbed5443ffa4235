// The play scene in a real window (Xvfb and Mesa's llvmpipe without a display): after scripted
// swipes, the pixels where the game camera puts each thing show it. Pictures are kept in the build
// folder (window-*.png) for a look. Without a display the tests are skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DemoScene.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/app/AppRunner.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/TempDirectory.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/LevelText.h"
#include "screen/field/LevelSpawner.h"

namespace {

using BW::Gameplay::GridVector;

// Plays one scripted swipe on a small hand-written level and judges the result by pixel colours.
// The test writes the level to disk, builds the scene around an SDL window, and pushes mouse
// events between frames of a fixed 1/60 s step. Two screenshots follow, and the game camera turns
// field positions into the pixels to read. Colours are compared by distance or channel lead rather
// than exact value, so the same checks hold for both looks.
struct Rgb {
  int r = 0, g = 0, b = 0;
  // Sums the three channel differences, from 0 to 765 for byte colours: (200, 100, 100) to (180,
  // 110, 130) gives 20 + 10 + 30 = 60.
  int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Queues the event as SDL would for a real mouse; it has no effect until a later frame reads the
// queue. x and y are window pixels, with y counted down from the top.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    // A drag is a motion with the left button still held, hence the button mask.
    event.motion.x = x, event.motion.y = y, event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.x = x, event.button.y = y, event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
  }
  SDL_PushEvent(&event);
}

// One parameter set of the test. The scheme text also ends up in the test's name and the picture's
// file name, so it must be unique and hold only letters, digits or underscores.
struct Look {
  const char* scheme;
  BW::Screen::ColorScheme colorScheme;
  BW::Screen::WallMeshType walls;
};

class DemoSceneWindow : public ::testing::TestWithParam<Look> {};

// Portals 0 pair up in the top corners, a button lies in the middle row; the ball starts bottom left.
const std::vector<std::string> kLevel = {
    "#########",  //
    "#0.....0#",  //
    "#.#####.#",  //
    "#.......#",  //
    "#.##B##.#",  //
    "#S......#",  //
    "#########",
};

TEST_P(DemoSceneWindow, SwipesShowWallsPaintTheBallWithItsTrailPortalsAButtonAndTheHint) {
  const Look look = GetParam();
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::testing::TempDirectory levels{"window-levels"};
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // scene reads it.
  std::ofstream(levels / "level.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(kLevel));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"level.json"}]}]})";

  // Declaration order matters: the scene and runner are handed references and pointers to these
  // objects, and locals are destroyed in reverse, so the users go first.
  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Input input;
  engine::EventSystem events;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  auto window = engine::SdlPlatform::Create({"play scene test", 540, 960, false}, lifecycle, screen, nullptr);
  if (!window) GTEST_SKIP() << "window tests need a display (run under xvfb-run)";
  auto audio = engine::AudioSystem::Create(window->AudioBackend());
  engine::Scene scene;
  scene.Attach(loop);
  demo::DemoScene::Services services;
  services.audio = audio;
  services.input = &input;
  services.events = &events;
  services.screen = &screen;
  services.levelsRoot = levels.Path();
  services.assets = BW_ASSETS_DIR;
  services.colorScheme = look.colorScheme;
  services.walls = look.walls;
  demo::DemoScene play(scene, std::move(services));
  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
  runner.SetEventSystem(&events);
  runner.SetFrameBuilder(engine::AppRunner::SceneAndUi(scene, engine::SpriteLibrary::WithDefaults()));

  runner.RunFrames(5, 1.0 / 60);
  // A swipe to the right across the field's lower half, released a few frames later.
  PushMouse(SDL_MOUSEBUTTONDOWN, 150, 560);
  runner.RunFrame(1.0 / 60);
  PushMouse(SDL_MOUSEMOTION, 220, 560);
  runner.RunFrame(1.0 / 60);
  // No frame runs between these two events, so the last move and the release wait together for the
  // first frame of the next capture.
  PushMouse(SDL_MOUSEMOTION, 300, 560);
  PushMouse(SDL_MOUSEBUTTONUP, 300, 560);
  play.ShowHint();
  const auto* level = play.Level();
  const engine::Camera* camera = play.FieldCamera();
  ASSERT_TRUE(level && camera);
  // Two pictures: mid-slide, with the trail streaming behind the ball; then at rest.
  const auto capture = [&](int frames, const char* when) {
    runner.RunFrames(frames - 1, 1.0 / 60);
    // Requested before the last frame, so that the frame drawn next is the one read back.
    window->Renderer().RequestScreenshot();
    runner.RunFrame(1.0 / 60);
    auto shot = window->Renderer().Screenshot();
    EXPECT_TRUE(shot);
    if (shot) engine::WritePng(*shot, std::string("window-") + look.scheme + "-" + when + ".png");
    return shot.value_or(engine::RgbaImage{});
  };
  const auto pixel = [&](const engine::RgbaImage& shot, glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    // Screen points count y up from the bottom and image rows count down from the top: in a
    // picture 960 high, y = 560 is row 399.
    const auto c = shot.At(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
    return Rgb{c[0], c[1], c[2]};
  };
  const auto cell = [&](const engine::RgbaImage& shot, GridVector at, float height) {
    // Grid y becomes the field's z, and height its y. Grid rows count up from the last string of
    // kLevel, so {3, 2} is the fourth character of the fifth string, a wall.
    return pixel(shot, level->Field().RootTransform().TransformPoint({at.x, height, at.y}));
  };
  SCOPED_TRACE(look.scheme);

  const engine::RgbaImage sliding = capture(6, "sliding");
  ASSERT_EQ(play.MovesDone(), 1) << "the swipe moved the ball";
  const glm::vec3 ballAt = level->Balls().front().root->Position();
  const Rgb ball = pixel(sliding, ballAt), slidingFloor = cell(sliding, {3, 3}, -1);
  // The ball slides towards +x, so its trail lies at lower x. The field's scale turns 0.9 of a
  // cell into world units: at scale 0.5 that is 0.45.
  const Rgb trail = pixel(sliding, ballAt - glm::vec3(0.9f * level->Field().GetNode().LossyScale().x, 0, 0));
  EXPECT_GT(ball.r, ball.g + 60) << "ball " << ball;
  EXPECT_GT(trail.DistanceTo(slidingFloor), 40) << "trail " << trail;

  const engine::RgbaImage resting = capture(60, "resting");
  // The floor sample {3, 3} is off the row the ball slid along, so it stays unpainted; {3, 1} is
  // on that row, read just above the floor's height of -1.
  const Rgb floor = cell(resting, {3, 3}, -1), wall = cell(resting, {3, 2}, 0), paint = cell(resting, {3, 1}, -0.99f);
  const Rgb portalA = cell(resting, {1, 5}, -0.99f), portalB = cell(resting, {7, 5}, -0.99f);
  const Rgb button = cell(resting, {4, 2}, -0.8f);
  ASSERT_TRUE(level->Arrow());
  const Rgb arrow = pixel(resting, level->Arrow()->GetNode().Position());
  // Out of 765, so the channels must average above 200.
  EXPECT_GT(floor.r + floor.g + floor.b, 600) << "the floor is light: " << floor;
  EXPECT_GT(wall.DistanceTo(floor), 60) << "wall " << wall;
  EXPECT_GT(paint.r, paint.g + 60) << "paint " << paint;
  EXPECT_GT(portalA.DistanceTo(floor), 60) << "portal " << portalA;
  EXPECT_LT(portalA.DistanceTo(portalB), 40) << "a pair shows one colour: " << portalA << " and " << portalB;
  EXPECT_GT(button.DistanceTo(floor), 40) << "button " << button;
  EXPECT_GT(arrow.DistanceTo(floor), 60) << "hint arrow " << arrow;
}

INSTANTIATE_TEST_SUITE_P(Looks, DemoSceneWindow,
                         ::testing::Values(Look{"Blue", BW::Screen::ColorScheme::Blue, BW::Screen::WallMeshType::Default},
                                           Look{"Emerald", BW::Screen::ColorScheme::Emerald,
                                                BW::Screen::WallMeshType::ExtraRounded}),
                         [](const auto& info) { return std::string(info.param.scheme); });

}  // namespace
