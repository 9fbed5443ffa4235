#pragma once
// The game screen's HUD as this game lays it out: a top bar with the settings button, the level
// label and the coin counter; under it the piggy-bank panel, the league button and the key
// counter; at the bottom the restart and hint buttons. It keeps to the screen's safe area, and
// scales with the canvas, so it reads in portrait and in landscape.

#include <functional>
#include <memory>

#include "analytics/IAnalyticsService.h"
#include "economy/IKeyAvailabilityService.h"
#include "economy/IPiggyBankService.h"
#include "economy/IWalletService.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameHintsService.h"
#include "rating/IOrvikRatingService.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/hud/GameNavigation.h"
#include "screen/hud/HudWidgets.h"
#include "screen/vfx/VfxFactory.h"

namespace BW::Screen {

struct GameHudServices {
  std::shared_ptr<Economy::IWalletService> wallets;
  std::shared_ptr<Analytics::IAnalyticsService> analytics;
  std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability;
  std::shared_ptr<Rating::IOrvikRatingService> rating;
  std::shared_ptr<Economy::IPiggyBankService> piggyBank;
  std::shared_ptr<IVfxFactory> vfx;
  std::shared_ptr<IFeedbackService> feedback;
  std::shared_ptr<Gameplay::GameHintsService> hints;  // none: the ad badge
  const engine::Screen* screen = nullptr;             // for the safe area; none: the whole canvas
  std::function<void()> openSettings;
  std::function<void()> openShop;
};

struct GameHud {
  engine::Node* root = nullptr;
  engine::CanvasGroup* group = nullptr;  // the screen's own taps
  GameNavigation* navigation = nullptr;
  DirectionHintButton* hintButton = nullptr;
  BoosterBar* boosterBar = nullptr;
  Economy::WalletCounter* hintCounter = nullptr;
};

GameHud BuildGameHud(engine::Scene& scene, engine::Node& parent, const GameHudServices& services);

// The scene's default HUD: what each game screen copies under its own root when it is made, with
// the services the copy's widgets get. The copy lives with its screen.
class GameNavigationTemplate {
 public:
  explicit GameNavigationTemplate(GameHudServices services) : services_(std::move(services)) {}
  GameHud Instantiate(engine::Scene& scene, engine::Node& parent) const { return BuildGameHud(scene, parent, services_); }

 private:
  GameHudServices services_;
};

// Keeps its rectangle on the screen's safe area (a notch or rounded corners leave the HUD alone).
class SafeAreaFitter : public engine::Component {
 public:
  explicit SafeAreaFitter(const engine::Screen* screen) : screen_(screen) {}

 protected:
  void Update(const engine::FrameTime&) override;

 private:
  const engine::Screen* screen_;
  glm::vec4 applied_{-1, -1, -1, -1};
};

}  // namespace BW::Screen
