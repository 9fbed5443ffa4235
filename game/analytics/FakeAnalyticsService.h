#pragma once
// Test double of the analytics service: records the hint uses and the moves reported, ignores the
// rest.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analytics/IAnalyticsService.h"
#include "economy/ShopItem.h"
#include "gameplay/GameTypes.h"
#include "gameplay/IGameModel.h"

namespace BW::Analytics {

// Not final: a test may override a call to see when it happens.
class FakeAnalyticsService : public IAnalyticsService {
 public:
  // (level id, hint type) per TrackHintUse, in order.
  std::vector<std::pair<std::string, Gameplay::HintType>> HintUses;
  std::vector<std::int32_t> MovesCounts;
  // "buy <skin wallet key>" and "add_coins <amount> <placement number>", in order.
  std::vector<std::string> ShopEvents;
  // "safe_show", "safe_open_box <box value>", "safe_add_keys", "safe_finish", in order.
  std::vector<std::string> SafeEvents;
  // The iteration of each rate-us prompt shown, and (iteration, stars) of each rating sent.
  std::vector<std::int32_t> RateUsShows;
  std::vector<std::pair<std::int32_t, std::int32_t>> RateUsSends;

  std::shared_ptr<IAnalyticsTracker> Tracker() override { return nullptr; }
  AnalyticsSession& Session() override { throw std::logic_error("no analytics session in tests"); }
  void Initialize() override {}
  void SetConsent(bool) override {}
  void TrackRevenue(const AdShowInfo&) override {}
  void TrackAdNotShown(const AdFailInfo&) override {}
  void TrackLevelStart(const Gameplay::IGameModel&) override {}
  void TrackLevelFinish(const Gameplay::IGameModel&, std::int32_t, std::int32_t, std::int32_t) override {}
  void TrackRestart(const Gameplay::IGameModel&) override {}
  void TrackHintUse(const Gameplay::IGameModel& model, Gameplay::HintType hintType) override {
    HintUses.emplace_back(model.LevelId(), hintType);
  }
  void TrackRateUsShow(std::int32_t iteration) override { RateUsShows.push_back(iteration); }
  void TrackRateUsSend(std::int32_t iteration, std::int32_t stars) override { RateUsSends.emplace_back(iteration, stars); }
  void SetMovesCount(std::int32_t moves) override { MovesCounts.push_back(moves); }
  void TrackShopOpen() override {}
  void TrackShopAddCoins(std::int32_t amount, AdCoinsPlacement placement) override {
    ShopEvents.push_back("add_coins " + std::to_string(amount) + " " + std::to_string(static_cast<int>(placement)));
  }
  void TrackShopBuyProduct(const ShopItem& item) override { ShopEvents.push_back("buy " + item.SkinWalletKey); }
  void TrackMoneyboxShow(std::int32_t, std::int32_t, const Gameplay::IGameModel&) override {}
  void TrackMoneyboxMultiplyTap(float, std::int32_t, std::int32_t, const Gameplay::IGameModel&) override {}
  void TrackSafeShow(const SafeParamsProvider&, const GameModelParamsProvider&) override { SafeEvents.push_back("safe_show"); }
  void TrackSafeOpenBox(std::int32_t boxValue, const SafeParamsProvider&, const GameModelParamsProvider&) override {
    SafeEvents.push_back("safe_open_box " + std::to_string(boxValue));
  }
  void TrackSafeAddKeys(const SafeParamsProvider&, const GameModelParamsProvider&) override {
    SafeEvents.push_back("safe_add_keys");
  }
  void TrackSafeFinish(const SafeParamsProvider&, const GameModelParamsProvider&) override {
    SafeEvents.push_back("safe_finish");
  }
  void TrackRatingShow(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void TrackRatingResultsShow(std::int32_t, std::int32_t, std::int32_t, LeagueChangeStatus) override {}
};

}  // namespace BW::Analytics
