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

struct Rgb {
  int r = 0, g = 0, b = 0;
  int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x, event.motion.y = y, event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.x = x, event.button.y = y, event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
  }
  SDL_PushEvent(&event);
}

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
  std::ofstream(levels / "level.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(kLevel));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"level.json"}]}]})";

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
  PushMouse(SDL_MOUSEMOTION, 300, 560);
  PushMouse(SDL_MOUSEBUTTONUP, 300, 560);
  play.ShowHint();
  runner.RunFrames(5, 1.0 / 60);  // mid-slide: the trail streams behind the ball
  window->Renderer().RequestScreenshot();
  runner.RunFrame(1.0 / 60);
  auto shot = window->Renderer().Screenshot();
  ASSERT_TRUE(shot);
  const std::string picture = std::string("window-") + look.scheme + ".png";
  engine::WritePng(*shot, picture);

  const auto* level = play.Level();
  const engine::Camera* camera = play.FieldCamera();
  ASSERT_TRUE(level && camera);
  ASSERT_EQ(play.MovesDone(), 1) << "the swipe moved the ball";
  const auto pixel = [&](glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const auto c = shot->At(static_cast<int>(p.x), shot->height - 1 - static_cast<int>(p.y));
    return Rgb{c[0], c[1], c[2]};
  };
  const auto cell = [&](GridVector at, float height) {
    return pixel(level->Field().RootTransform().TransformPoint({at.x, height, at.y}));
  };
  const Rgb floor = cell({3, 3}, -1), wall = cell({3, 2}, 0), paint = cell({1, 1}, -0.99f);
  const Rgb portalA = cell({1, 5}, -0.99f), portalB = cell({7, 5}, -0.99f), button = cell({4, 2}, -0.8f);
  const glm::vec3 ballAt = level->Balls().front().root->Position();
  const Rgb ball = pixel(ballAt);
  const Rgb trail = pixel(ballAt - glm::vec3(0.9f * level->Field().GetNode().LossyScale().x, 0, 0));
  SCOPED_TRACE(picture + ": floor " + ::testing::PrintToString(floor));
  EXPECT_GT(wall.DistanceTo(floor), 60) << "wall " << wall;
  EXPECT_GT(paint.r, paint.g + 60) << "paint " << paint;
  EXPECT_GT(ball.r, ball.g + 60) << "ball " << ball;
  EXPECT_GT(trail.DistanceTo(floor), 40) << "trail " << trail;
  EXPECT_GT(portalA.DistanceTo(floor), 60) << "portal " << portalA;
  EXPECT_LT(portalA.DistanceTo(portalB), 40) << "a pair shows one colour: " << portalA << " and " << portalB;
  EXPECT_GT(button.DistanceTo(floor), 40) << "button " << button;
}

INSTANTIATE_TEST_SUITE_P(Looks, DemoSceneWindow,
                         ::testing::Values(Look{"Blue", BW::Screen::ColorScheme::Blue, BW::Screen::WallMeshType::Default},
                                           Look{"Emerald", BW::Screen::ColorScheme::Emerald,
                                                BW::Screen::WallMeshType::ExtraRounded}),
                         [](const auto& info) { return std::string(info.param.scheme); });

}  // namespace
