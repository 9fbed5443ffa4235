#pragma once
// The level flow of one level: its start (the level takes swipes, analytics, the content bar,
// rate-us), the key pickup (the key flies to the HUD's counter) and the finish sequence (progress,
// rewards, the interstitial, the league results, the piggy bank with its multiplier, the safe, the
// league popup, then the next level).
//
// A step that fails is logged and the sequence goes on with the next: whatever happens, the
// screen's input comes back on and the next level starts. A level's result is handled once, however
// often the model reports it. Waits on flights have a time limit.

#include <memory>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "economy/IKeyAvailabilityService.h"
#include "economy/IKeyDeposit.h"
#include "economy/IPiggyBankService.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "engine/async/Task.h"
#include "gameplay/IUserProgressService.h"
#include "rating/IOrvikRatingService.h"
#include "remote/IRemoteConfigService.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/field/GameCamera.h"
#include "screen/gamescreen/GameScreenContext.h"
#include "screen/gamescreen/IGameScreenWorker.h"
#include "screen/gamescreen/ILevelStarter.h"
#include "screen/style/GameSettings.h"
#include "screen/vfx/VfxFactory.h"
#include "ui/IUiController.h"
#include "ui/rateus/IRateUsService.h"

namespace BW::Screen {

// What the level flow calls, bound once per game scene.
struct LevelFlowServices {
  std::shared_ptr<Gameplay::IUserProgressService> progress;
  std::shared_ptr<Analytics::IAnalyticsService> analytics;
  std::shared_ptr<Ui::IRateUsService> rateUs;
  std::shared_ptr<Ads::IAdsService> ads;
  std::shared_ptr<ILevelStarter> levelStarter;
  std::shared_ptr<IFeedbackService> feedback;
  std::shared_ptr<IVfxFactory> vfx;
  std::shared_ptr<GameSettings> settings;
  std::shared_ptr<Economy::IWalletService> wallets;
  std::shared_ptr<Ui::IUiController> ui;
  std::shared_ptr<Economy::IPiggyBankService> piggyBank;
  engine::Ref<GameCamera> camera;  // none: no camera calls
  std::shared_ptr<Economy::IContentBarService> contentBar;
  std::shared_ptr<Economy::IShopMarkersService> shopMarkers;
  std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability;
  std::shared_ptr<Economy::IKeyDeposit> keyDeposit;
  std::shared_ptr<Remote::IRemoteConfigService> remoteConfig;
  std::shared_ptr<Rating::IOrvikRatingService> rating;
  // The longest the flow waits for the HUD's coin flights before a popup.
  double flightWaitLimit = 10;
};

class DefaultWorker final : public IGameScreenWorker, public std::enable_shared_from_this<DefaultWorker> {
 public:
  DefaultWorker(GameScreenContext context, std::shared_ptr<LevelFlowServices> services);

  void OnGameResult() override;
  void OnStart() override;
  void OnCollectKey(Gameplay::BallModel& ball) override;

  int CoinsPerLevel() const;
  int RatingStarsPerLevel() const;
  // The finish sequence of this level, while it runs and after.
  const engine::Task<>& Finish() const { return finish_; }

 private:
  engine::Task<> FinishSequence();
  engine::Task<> ResultScreenSequence();
  engine::Task<bool> PiggyBankReward();
  engine::Task<> FlyCoinsToPiggyBank();
  engine::Task<> WaitForCoinFlights();
  engine::Task<> ShowPopupAndWait(const std::string& name);
  bool ScreenAlive() const { return !screenLifetime_.expired(); }

  GameScreenContext context_;
  std::shared_ptr<LevelFlowServices> s_;
  std::shared_ptr<Economy::IWallet> passedLevels_;
  std::weak_ptr<const void> screenLifetime_;
  bool resultHandled_ = false;
  engine::Task<> finish_;
  engine::ScopedConnection keyFlown_, keyFlightEnded_;
};

}  // namespace BW::Screen
