/*
 * Checks which HUD piece a prize's wallet key leads to, and that a lookup without a punching
 * target still returns a usable position and logs why. Only the shop icon is given a recording
 * target, so one table of keys covers a full hit, pieces without a target and a key with no piece.
 * The second test does not start the game scene, so no game screen is current.
 */
#include "economy/safe/TargetProvider.h"

#include <string>

#include <gtest/gtest.h>

#include "economy/shop/ShopTestSupport.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "screen/gamescreen/GameScreenTestSupport.h"

namespace BW::Economy {
namespace {

static_assert(engine::kInstantiable<TargetProvider>, "the game scene makes it by the container's convention");

// The fixed position tells a hit on this component from the node's own position, and the count
// shows that the punch got through.
struct RecordingTarget final : engine::Component, Ui::IRewardTarget {
  glm::vec3 Position() const override { return {7, 8, 9}; }
  std::function<void()> Punch() override {
    return [this] { ++punches; };
  }
  int punches = 0;
};

struct Game {
  Screen::Testing::GameScene scene;
  std::shared_ptr<TargetProvider> targets;

  Game() {
    auto skins = std::make_shared<SkinService>(Testing::ShopSkins(), nullptr, scene.saves, nullptr);
    targets = std::make_shared<TargetProvider>(scene.ui.container->Resolve<Ui::IUiController>(), skins);
  }
};

TEST(TargetProviderTest, APrizeFliesToItsHudPieceOrWhereverCanBeFoundWithTheReasonLogged) {
  Game game;
  game.scene.Start();
  game.scene.Frames(2);
  Screen::GameScreen& screen = *game.scene.Screen();
  auto& shopTarget = screen.Navigation().ShopIconTransform()->AddComponent<RecordingTarget>();
  engine::Node& counter = screen.Navigation().CoinCounter()->Target();
  engine::Node& hint = screen.HintButton().GetNode();
  struct Case {
    const char* key;
    glm::vec3 position;
    std::string error;  // none when the piece has a target
  };
  const Case cases[] = {
      {"ball_skin_2", {7, 8, 9}, ""},
      {"coins", counter.Position(), "No IRewardTarget component found in " + counter.Name()},
      {"direction_hint", hint.Position(), "No IRewardTarget component found in " + hint.Name()},
      {"keys", {0, 0, 0}, "No target position found for wallet key: keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh sink per case, so the check for an empty log sees this lookup's messages alone.
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::ScopedLogSink scoped(log);
    auto target = game.targets->GetByWallet(c.key);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Position(), c.position);
    if (c.error.empty())
      EXPECT_TRUE(log->Entries().empty());
    else
      EXPECT_TRUE(log->Contains(c.error, engine::LogLevel::Error));
    // Punch returns the effect and the second call runs it; for three of the four cases it does
    // nothing.
    target->Punch()();
  }
  EXPECT_EQ(shopTarget.punches, 1) << "only the skin's prize reached a target that punches";
}

TEST(TargetProviderTest, OffTheGameScreenEveryPrizeFliesToTheOrigin) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  Game game;
  auto target = game.targets->GetByWallet("coins");
  EXPECT_EQ(target->Position(), glm::vec3(0, 0, 0));
  EXPECT_TRUE(log->Contains("Current screen is not GameScreen", engine::LogLevel::Error));
}

}  // namespace
}  // namespace BW::Economy
