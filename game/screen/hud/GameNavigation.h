#pragma once
// The game screen's HUD bar: restart, settings and shop buttons, the coin counter, the level label,
// the piggy-bank panel, the key counter and the league button. It shows one level's model at a
// time and exposes its counters to the level flow and the rewards as flight targets.

#include <memory>

#include "analytics/IAnalyticsService.h"
#include "economy/IKeyAvailabilityService.h"
#include "economy/hud/KeyCounter.h"
#include "economy/hud/PiggyBankPanel.h"
#include "economy/hud/WalletCounter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "gameplay/IGameModel.h"
#include "rating/IOrvikRatingService.h"
#include "rating/RatingHudIcon.h"
#include "screen/hud/FlyCounterCoins.h"
#include "screen/hud/HudWidgets.h"

namespace BW::Screen {

class GameNavigation : public engine::Component {
 public:
  struct Parts {
    engine::Button* buttonRestart = nullptr;
    engine::Button* buttonSettings = nullptr;
    engine::Button* shopButton = nullptr;
    engine::Button* coinCounterButton = nullptr;
    LevelLabel* levelLabel = nullptr;
    Economy::WalletCounter* coinCounter = nullptr;
    Economy::PiggyBankPanel* piggyBankPanel = nullptr;
    engine::Node* shopIconTransform = nullptr;
    FlyCounterCoins* flyCounterCoins = nullptr;
    Economy::KeyCounter* keyCounter = nullptr;
    Rating::RatingHudIcon* ratingButton = nullptr;
  };
  struct Services {
    std::shared_ptr<Analytics::IAnalyticsService> analytics;
    std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability;
    std::shared_ptr<Rating::IOrvikRatingService> rating;  // read once: the league button shows while it is active
    std::function<void()> openSettings;                   // none: the button does nothing
    std::function<void()> openShop;
  };

  GameNavigation(Parts parts, Services services);

  // With a model: the label and the key counter follow it. None keeps what is shown.
  void SetGameModel(std::shared_ptr<Gameplay::IGameModel> model);
  void UpdateKeyCounter();

  LevelLabel* Label() const { return parts_.levelLabel; }
  Economy::WalletCounter* CoinCounter() const { return parts_.coinCounter; }
  Economy::PiggyBankPanel* PiggyBankPanel() const { return parts_.piggyBankPanel; }
  engine::Node* ShopIconTransform() const { return parts_.shopIconTransform; }
  Screen::FlyCounterCoins* FlyCounterCoins() const { return parts_.flyCounterCoins; }
  Economy::KeyCounter* KeyCounter() const { return parts_.keyCounter; }
  Rating::RatingHudIcon* RatingButton() const { return parts_.ratingButton; }
  engine::Button* RestartButton() const { return parts_.buttonRestart; }

  // The restart button: only a level in play restarts, and only then is the restart reported.
  void OnRestart();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Parts parts_;
  Services services_;
  std::shared_ptr<Gameplay::IGameModel> model_;
  engine::ConnectionBag buttons_;
};

}  // namespace BW::Screen
