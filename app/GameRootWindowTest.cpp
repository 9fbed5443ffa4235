// The game in a real window (Xvfb and Mesa's llvmpipe without a display): after scripted
// swipes, the pixels where the game camera puts each thing show it. Pictures are kept in the build
// folder (window-*.png) for a look. Without a display the tests are skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/prefs/MemoryPreferences.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "GameRoot.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/app/AppRunner.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/TempDirectory.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/LevelText.h"
#include "screen/field/LevelSpawner.h"
#include "screen/gamescreen/GameScreen.h"
#include "screen/hud/HudSprites.h"
#include "AdsWiring.h"
#include "ads/AdsController.h"
#include "ads/IAdsService.h"
#include "boot/AdsConfigSettings.h"
#include "engine/ui/RectTransform.h"
#include "sdk/mediation/SimAdOverlay.h"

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

std::shared_ptr<engine::SpriteLibrary> HudSprites() {
  auto sprites = engine::SpriteLibrary::WithDefaults();
  BW::Screen::RegisterHudSprites(*sprites);
  return sprites;
}

struct Look {
  const char* scheme;
  BW::Screen::ColorScheme colorScheme;
  BW::Screen::WallMeshType walls;
};

class GameWindow : public ::testing::TestWithParam<Look> {};

// The game in a 540 x 960 window on a levels folder of the test's own; null window: no display.
struct GameInWindow {
  explicit GameInWindow(const std::filesystem::path& levels, std::optional<Look> look = {},
                        const std::function<void(app::GamePlatform&)>& adjust = {}) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    window = engine::SdlPlatform::Create({"game window test", 540, 960, false}, lifecycle, screen, nullptr);
    if (!window) return;
    auto audio = engine::AudioSystem::Create(window->AudioBackend());
    app::GamePlatform platform;
    platform.audio = audio;
    platform.input = &input;
    platform.events = &events;
    platform.screen = &screen;
    platform.loop = &loop;
    platform.levelsRoot = levels;
    platform.assets = BW_ASSETS_DIR;
    if (look) platform.colorScheme = look->colorScheme, platform.walls = look->walls;
    // A red ball the player owns and has picked, so ball, trail and floor differ in every scheme.
    auto saves = std::make_shared<BW::Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
    saves->Save("com.bw.wallet_ball_skin_2", 1);
    saves->Save(BW::Core::SaveKeys::SKIN_CATEGORY_BALL, "ball_skin_2");
    platform.saves = saves;
    if (adjust) adjust(platform);
    play = std::make_unique<app::GameRoot>(std::move(platform));
    scene.Attach(loop);
    play->BuildGameplayScene(scene);
    runner = std::make_unique<engine::AppRunner>(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
    runner->SetEventSystem(&events);
    runner->SetFrameBuilder(engine::AppRunner::SceneAndUi(scene, HudSprites()));
  }
  // A swipe to the right at height y, released a few frames later.
  void SwipeRight(int y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 150, y);
    runner->RunFrame(1.0 / 60);
    PushMouse(SDL_MOUSEMOTION, 220, y);
    runner->RunFrame(1.0 / 60);
    PushMouse(SDL_MOUSEMOTION, 300, y);
    PushMouse(SDL_MOUSEBUTTONUP, 300, y);
  }

  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::Input input;
  engine::EventSystem events;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  std::unique_ptr<engine::SdlPlatform> window;
  std::unique_ptr<app::GameRoot> play;
  engine::Scene scene{"Gameplay"};
  std::unique_ptr<engine::AppRunner> runner;
};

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

TEST_P(GameWindow, SwipesShowWallsPaintTheBallWithItsTrailPortalsAButtonAndTheHint) {
  const Look look = GetParam();
  engine::testing::TempDirectory levels{"window-levels"};
  std::ofstream(levels / "level.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText(kLevel));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"level.json"}]}]})";

  GameInWindow g(levels.Path(), look);
  if (!g.window) GTEST_SKIP() << "window tests need a display (run under xvfb-run)";
  app::GameRoot& play = *g.play;
  engine::AppRunner& runner = *g.runner;
  auto& window = g.window;
  runner.RunFrames(5, 1.0 / 60);
  g.SwipeRight(560);  // across the field's lower half
  play.CurrentGameScreen()->GameModel()->ActivateDirectionHint();
  const auto* level = play.Level();
  const engine::Camera* camera = play.FieldCamera();
  ASSERT_TRUE(level && camera);
  // Two pictures: mid-slide, with the trail streaming behind the ball; then at rest.
  const auto capture = [&](int frames, const char* when) {
    runner.RunFrames(frames - 1, 1.0 / 60);
    window->Renderer().RequestScreenshot();
    runner.RunFrame(1.0 / 60);
    auto shot = window->Renderer().Screenshot();
    EXPECT_TRUE(shot);
    if (shot) engine::WritePng(*shot, std::string("window-") + look.scheme + "-" + when + ".png");
    return shot.value_or(engine::RgbaImage{});
  };
  const auto pixel = [&](const engine::RgbaImage& shot, glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const auto c = shot.At(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
    return Rgb{c[0], c[1], c[2]};
  };
  const auto cell = [&](const engine::RgbaImage& shot, GridVector at, float height) {
    return pixel(shot, level->Field().RootTransform().TransformPoint({at.x, height, at.y}));
  };
  SCOPED_TRACE(look.scheme);

  const engine::RgbaImage sliding = capture(6, "sliding");
  ASSERT_EQ(play.MovesDone(), 1) << "the swipe moved the ball";
  const glm::vec3 ballAt = level->Balls().front().root->Position();
  const Rgb ball = pixel(sliding, ballAt), slidingFloor = cell(sliding, {3, 3}, -1);
  const Rgb trail = pixel(sliding, ballAt - glm::vec3(0.9f * level->Field().GetNode().LossyScale().x, 0, 0));
  EXPECT_GT(ball.r, ball.g + 60) << "ball " << ball;
  EXPECT_GT(trail.DistanceTo(slidingFloor), 40) << "trail " << trail;

  const engine::RgbaImage resting = capture(60, "resting");
  const Rgb floor = cell(resting, {3, 3}, -1), wall = cell(resting, {3, 2}, 0), paint = cell(resting, {3, 1}, -0.99f);
  const Rgb portalA = cell(resting, {1, 5}, -0.99f), portalB = cell(resting, {7, 5}, -0.99f);
  const Rgb button = cell(resting, {4, 2}, -0.8f);
  ASSERT_TRUE(level->Arrow());
  const Rgb arrow = pixel(resting, level->Arrow()->GetNode().Position());
  EXPECT_GT(floor.r + floor.g + floor.b, 600) << "the floor is light: " << floor;
  EXPECT_GT(wall.DistanceTo(floor), 60) << "wall " << wall;
  EXPECT_GT(paint.r, paint.g + 60) << "paint " << paint;
  EXPECT_GT(portalA.DistanceTo(floor), 60) << "portal " << portalA;
  EXPECT_LT(portalA.DistanceTo(portalB), 40) << "a pair shows one colour: " << portalA << " and " << portalB;
  EXPECT_GT(button.DistanceTo(floor), 40) << "button " << button;
  EXPECT_GT(arrow.DistanceTo(floor), 60) << "hint arrow " << arrow;
}

INSTANTIATE_TEST_SUITE_P(Looks, GameWindow,
                         ::testing::Values(Look{"Blue", BW::Screen::ColorScheme::Blue, BW::Screen::WallMeshType::Default},
                                           Look{"Emerald", BW::Screen::ColorScheme::Emerald,
                                                BW::Screen::WallMeshType::ExtraRounded}),
                         [](const auto& info) { return std::string(info.param.scheme); });

// Scripted swipes finish the first level; the next one slides in under the HUD, whose label reads
// "Level 2" from the English tables, with its coin counter, restart and hint buttons drawn.
TEST(GameWindow, AFinishedLevelGivesWayToTheNextUnderTheHud) {
  engine::testing::TempDirectory levels{"window-hud-levels"};
  std::ofstream(levels / "first.json") << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText({"######", "#S...#", "######"}));
  std::ofstream(levels / "second.json")
      << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText({"#####", "#S..#", "#.#.#", "#...#", "#####"}));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"first.json"},{"file":"second.json"}]}]})";

  GameInWindow g(levels.Path());
  if (!g.window) GTEST_SKIP() << "window tests need a display (run under xvfb-run)";
  app::GameRoot& play = *g.play;
  engine::AppRunner& runner = *g.runner;
  auto& window = g.window;
  runner.RunFrames(5, 1.0 / 60);
  g.SwipeRight(480);
  for (int i = 0; i < 400 && play.LevelIndex() == 0; ++i) runner.RunFrame(1.0 / 60);
  ASSERT_EQ(play.LevelIndex(), 1) << "the swipe solved the first level and the finish started the next";
  EXPECT_EQ(play.LevelsCompleted(), 1);
  runner.RunFrames(100, 1.0 / 60);  // the 0.2 s wait and the 1 s slide
  window->Renderer().RequestScreenshot();
  runner.RunFrame(1.0 / 60);
  auto shot = window->Renderer().Screenshot();
  ASSERT_TRUE(shot);
  engine::WritePng(*shot, "window-hud.png");

  BW::Screen::GameScreen* game = play.CurrentGameScreen();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->Hud().navigation->Label()->Shown(), "Level 2");
  EXPECT_EQ(game->GameModel()->ResultType(), BW::Gameplay::GameResultType::Started) << "the level slid in and started";
  const auto at = [&](const engine::Node& node, glm::vec2 offset = {0, 0}) {
    const glm::vec3 p = node.Position();
    const auto c = shot->At(static_cast<int>(p.x + offset.x), shot->height - 1 - static_cast<int>(p.y + offset.y));
    return Rgb{c[0], c[1], c[2]};
  };
  const auto& hud = game->Hud();
  const engine::Node& label = hud.navigation->Label()->GetNode();
  // Offsets in the window's pixels: the canvas of 1080 x 1920 is drawn at half size. The label hangs
  // from its top edge.
  const Rgb pill = at(label, {-80, -28});
  EXPECT_LT(pill.r + pill.g + pill.b, 300) << "the label's dark pill " << pill;
  // The label's letters: white strokes across its middle row.
  int white = 0;
  for (int dx = -60; dx <= 60; ++dx) {
    const Rgb c = at(label, {static_cast<float>(dx), -28});
    white += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
  }
  EXPECT_GT(white, 10) << "the level's name is written on the label";
  const Rgb coin = at(hud.navigation->CoinCounter()->Target());
  EXPECT_GT(coin.r, coin.b + 100) << "the gold coin " << coin;
  const Rgb restart = at(hud.navigation->RestartButton()->GetNode(), {0, 40});
  EXPECT_GT(restart.r, restart.b + 100) << "the orange restart button " << restart;
  const Rgb hint = at(hud.hintButton->GetNode(), {-32, 0});
  EXPECT_GT(hint.g, hint.r + 60) << "the green hint button, taking taps again " << hint;
}

// The game's ads in the window, through its ads service and the controller over the simulated
// network: the level-finish interstitial is the network's card over the whole game, which the
// player's click on its close button takes away; a rewarded video's card pays when watched to its
// end; once the first session's lock is over the banner
// is a strip along the bottom, the field moves up by its band and the HUD keeps clear of it, and the
// field moves back down when a screen hides the banner. Pictures: window-ad-card.png and
// window-ad-banner.png (and window-ad-rewarded.png).
TEST(GameWindow, TheInterstitialIsACardOverTheGameAndTheBannerStripMovesTheFieldUp) {
  engine::testing::TempDirectory levels{"window-ad-levels"};
  std::ofstream(levels / "level.json")
      << BW::Gameplay::LevelToJson(BW::Gameplay::LevelFromText({"#####", "#S..#", "#.#.#", "#...#", "#####"}));
  std::ofstream(levels / "levels_configs.json")
      << R"({"levelsConfigs":[{"id":1,"name":"Default","levels":[{"file":"level.json"}]}]})";
  std::ofstream(levels / "ads.json") << R"({"default": {"fill_rate": 1, "latency_ms": 0, "show_ms": 5000,
      "network": "SimVideo", "networks": ["SimVideo"], "display_failure_rate": 0, "creative_id_ms": -1}})";
  // Interstitials from the first level on.
  std::ofstream(levels / "remote.json") << R"({"ads_config": {"interstitial_pass_levels": 0, "minimum_interval": 0,
      "skip": {"first_sessions": 0, "seconds_from_app_install": 0, "seconds_from_session_start": 0, "triggers_count": 0},
      "placements": {"level_finish": {"show_every": 1, "self_interval": 0}}},
      "ads_minimum_interval": 0, "ads_skip_after_seconds_in_app": 0, "ads_skip_after_seconds_in_session": 0})";

  GameInWindow g(levels.Path(), std::nullopt, [&](app::GamePlatform& platform) {
    platform.window = true;
    platform.adsScript = levels / "ads.json";
    platform.remoteConfig.source = (levels / "remote.json").string();
  });
  if (!g.window) GTEST_SKIP() << "window tests need a display (run under xvfb-run)";
  engine::AppRunner& runner = *g.runner;
  const auto shoot = [&](const char* file) {
    g.window->Renderer().RequestScreenshot();
    runner.RunFrame(1.0 / 60);
    auto shot = g.window->Renderer().Screenshot();
    if (shot) engine::WritePng(*shot, file);
    return shot.value_or(engine::RgbaImage{});
  };
  const auto at = [](const engine::RgbaImage& shot, glm::vec2 p) {
    const auto c = shot.At(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
    return Rgb{c[0], c[1], c[2]};
  };
  runner.RunFrames(30, 1.0 / 60);
  const auto* level = g.play->Level();
  ASSERT_TRUE(level);
  const auto fieldOnScreen = [&] {
    return glm::vec2(g.play->FieldCamera()->WorldToScreenPoint(level->Field().RootTransform().TransformPoint({2, 0, 2})));
  };
  const glm::vec2 fieldBefore = fieldOnScreen();
  const engine::RgbaImage before = shoot("window-ad-before.png");

  // What the boot's ads step does, then a finished level's request.
  const app::AdsRuntime& ads = g.play->Ads();
  ads.controller->SetRetentionDay(0);
  ads.controller->SetGameProgress(0);
  auto config = g.play->Project().Resolve<BW::Boot::AdsConfigSettings>()->Prepare(false, 0);
  auto started = BW::Ads::IAdsControllerExtensions::InitializeAsync(*ads.controller, config);
  for (int i = 0; i < 900 && !(started.IsCompleted() && ads.controller->IsInterstitialReady()); ++i) runner.RunFrame(1.0 / 60);
  ASSERT_TRUE(started.IsCompleted() && started.Result());
  auto service = g.play->Gameplay()->Resolve<BW::Ads::IAdsService>();
  auto shown = service->ShowInterstitial("level_finish");
  runner.RunFrames(60, 1.0 / 60);
  const engine::RgbaImage card = shoot("window-ad-card.png");
  engine::Node* cardNode = g.scene.Find("Ad Network/Ads/SimAdCard");
  ASSERT_TRUE(cardNode) << "the card is up" << (shown.IsCompleted() ? " done: reason " + std::to_string(static_cast<int>(shown.Result().Failure.Reason)) : std::string(" waiting"));
  auto* overlay = g.scene.Find("Ad Network/Ads")->GetComponent<sdk::mediation::SimAdOverlay>();
  EXPECT_EQ(overlay->CountdownText(), "Ad \u00b7 4 s");
  const Rgb panel = at(card, glm::vec2(cardNode->Find("Creative/Stars")->Position()) + glm::vec2(0, 40));
  EXPECT_GT(panel.r + panel.g + panel.b, 720) << "the creative's white panel " << panel;
  const Rgb install = at(card, glm::vec2(cardNode->Find("Creative/Install")->Position()) + glm::vec2(-120, 0));
  EXPECT_GT(install.g, install.r + 60) << "the green install button " << install;
  EXPECT_GT(at(card, fieldBefore).DistanceTo(at(before, fieldBefore)), 60) << "the field is covered";
  const glm::vec2 close = cardNode->Find("Close")->Position();
  const Rgb closeButton = at(card, close + glm::vec2(0, 22));
  EXPECT_GT(closeButton.r + closeButton.g + closeButton.b, 600) << "the round close button " << closeButton;
  EXPECT_FALSE(shown.IsCompleted()) << "the game waits for the ad";

  PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(close.x), card.height - static_cast<int>(close.y));
  runner.RunFrame(1.0 / 60);
  PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(close.x), card.height - static_cast<int>(close.y));
  runner.RunFrames(5, 1.0 / 60);
  EXPECT_FALSE(g.scene.Find("Ad Network/Ads/SimAdCard")) << "the close button took the card away";
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.Result().Success) << "an interstitial closed early was still shown";

  // A rewarded video: its card counts down to the reward, and the game gets it at the end.
  auto rewarded = service->ShowRewardedVideo("reward_multiply");
  runner.RunFrames(90, 1.0 / 60);
  shoot("window-ad-rewarded.png");
  ASSERT_TRUE(g.scene.Find("Ad Network/Ads/SimAdCard")) << "the rewarded card is up";
  EXPECT_EQ(overlay->CountdownText(), "Reward in 4 s");
  for (int i = 0; i < 400 && !rewarded.IsCompleted(); ++i) runner.RunFrame(1.0 / 60);
  ASSERT_TRUE(rewarded.IsCompleted());
  EXPECT_TRUE(rewarded.Result().Success) << "watched to the end, it paid";

  // The first session keeps the banner back for a minute of play.
  EXPECT_FALSE(g.scene.Find("Ad Network/Ads/SimAdBanner"));
  runner.RunFrames(62, 1.0);
  runner.RunFrames(5, 1.0 / 60);
  const engine::RgbaImage banner = shoot("window-ad-banner.png");
  engine::Node* strip = g.scene.Find("Ad Network/Ads/SimAdBanner");
  ASSERT_TRUE(strip) << "the banner shows after the lock";
  const Rgb bottom = at(banner, {banner.width * 0.4f, 3});
  EXPECT_GT(bottom.r + bottom.g + bottom.b, 700) << "the light strip along the bottom " << bottom;
  const Rgb open = at(banner, glm::vec2(strip->Find("Open")->Position()) + glm::vec2(-30, 0));
  EXPECT_GT(open.g, open.r + 60) << "the strip's green open button " << open;
  const float band = strip->GetComponent<engine::RectTransform>()->Size().y * 0.5f;  // drawn at half size
  EXPECT_NEAR(fieldOnScreen().y - fieldBefore.y, band, 2) << "the field moved up by the strip's height";
  BW::Screen::GameScreen* game = g.play->CurrentGameScreen();
  ASSERT_TRUE(game);
  const Rgb restart = at(banner, glm::vec2(game->Hud().navigation->RestartButton()->GetNode().Position()) + glm::vec2(0, 40));
  EXPECT_GT(restart.r, restart.b + 100) << "the orange restart button above the strip " << restart;

  const int key = 0;
  service->BannerVisibility().GetDependency(&key, false);
  runner.RunFrames(5, 1.0 / 60);
  EXPECT_FALSE(g.scene.Find("Ad Network/Ads/SimAdBanner")) << "a screen hid the banner";
  EXPECT_NEAR(fieldOnScreen().y, fieldBefore.y, 0.5f) << "and the field went back down";
  service->BannerVisibility().Release(&key);
}

}  // namespace
