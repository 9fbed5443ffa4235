#pragma once
// Starts the game side of the gameplay scene once, in this order: ads, the level loops, music,
// the league, the current level on the game screen, then what the last run left: a full piggy
// bank, an open safe, unseen league results. The first level is on its way to the screen before
// any of those settles.

#include <memory>

#include "ads/IAdsService.h"
#include "economy/IPiggyBankService.h"
#include "economy/IShopServices.h"
#include "engine/scene/Component.h"
#include "gameplay/LevelsLoopInitializer.h"
#include "rating/IOrvikRatingService.h"
#include "screen/gamescreen/ILevelStarter.h"
#include "screen/sound/ISoundService.h"

namespace BW::Screen {

class GameStart : public engine::Component {
 public:
  GameStart(std::shared_ptr<Gameplay::LevelsLoopInitializer> levelsLoopInitializer, std::shared_ptr<Ads::IAdsService> ads,
            std::shared_ptr<ISoundService> sound, std::shared_ptr<Economy::IPiggyBankService> piggyBank,
            std::shared_ptr<Economy::ISafeService> safe, std::shared_ptr<ILevelStarter> levelStarter,
            std::shared_ptr<Rating::IOrvikRatingService> rating);

 protected:
  void Start() override;

 private:
  std::shared_ptr<Gameplay::LevelsLoopInitializer> loops_;
  std::shared_ptr<Ads::IAdsService> ads_;
  std::shared_ptr<ISoundService> sound_;
  std::shared_ptr<Economy::IPiggyBankService> piggyBank_;
  std::shared_ptr<Economy::ISafeService> safe_;
  std::shared_ptr<ILevelStarter> levelStarter_;
  std::shared_ptr<Rating::IOrvikRatingService> rating_;
};

}  // namespace BW::Screen
