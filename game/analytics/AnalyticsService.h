/*
 * Callers report what happened in the game, and the service adds the parameters and passes the
 * finished event to one shared tracker. Time, hints and moves of the running level accumulate
 * between TrackLevelStart and a restart or finish, so calls must follow the course of the level.
 * The session object is shared as well, and its change signal leads to another session start event
 * during the run.
 */
#pragma once
// The game's analytics: turns game models, safes and shop items into event parameters, keeps the
// game's level statistics up to date and sends everything through the standard tracker. One
// instance for the run. Main thread only.

#include <memory>

#include "analytics/BasicEventTracker.h"
#include "analytics/IAnalyticsService.h"
#include "engine/core/Signal.h"

namespace BW::Analytics {

// A forward declaration is enough because the header only holds this type through a shared_ptr.
class OrvikLevelStatsTracker;

class AnalyticsService final : public IAnalyticsService {
 public:
  AnalyticsService(std::shared_ptr<BasicEventTracker> tracker, std::shared_ptr<OrvikLevelStatsTracker> statsTracker,
                   std::shared_ptr<AnalyticsSession> session);

  std::shared_ptr<IAnalyticsTracker> Tracker() override { return tracker_; }
  // Dereferences without a check, so the constructor must be given a session that is not null.
  AnalyticsSession& Session() override { return *session_; }
  void Initialize() override;
  // AnalyticsRun::Boot calls this before Initialize, so the player's answer is known before the
  // service starts.
  void SetConsent(bool hasConsent) override;
  void TrackRevenue(const AdShowInfo& info) override;
  void TrackAdNotShown(const AdFailInfo& info) override;
  void TrackLevelStart(const Gameplay::IGameModel& model) override;
  // totalCompletedCount is compared with the configured milestones: 10 adds complete_level_10
  // after level_finish, while 4 adds nothing.
  void TrackLevelFinish(const Gameplay::IGameModel& model, std::int32_t totalCompletedCount, std::int32_t coins,
                        std::int32_t stars) override;
  void TrackRestart(const Gameplay::IGameModel& model) override;
  void TrackHintUse(const Gameplay::IGameModel& model, Gameplay::HintType hintType) override;
  void TrackRateUsShow(std::int32_t iteration) override;
  void TrackRateUsSend(std::int32_t iteration, std::int32_t stars) override;
  // Takes the level's total so far, not an increment; AnalyticsRun passes MovesDone() after each
  // move.
  void SetMovesCount(std::int32_t moves) override;
  void TrackShopOpen() override;
  void TrackShopAddCoins(std::int32_t amount, AdCoinsPlacement placement) override;
  void TrackShopBuyProduct(const ShopItem& item) override;
  void TrackMoneyboxShow(std::int32_t coinsAmount, std::int32_t starsAmount, const Gameplay::IGameModel& model) override;
  void TrackMoneyboxMultiplyTap(float multiplier, std::int32_t resultCoins, std::int32_t resultStars,
                                const Gameplay::IGameModel& model) override;
  void TrackSafeShow(const SafeParamsProvider& safe, const GameModelParamsProvider& level) override;
  void TrackSafeOpenBox(std::int32_t boxValue, const SafeParamsProvider& safe,
                        const GameModelParamsProvider& level) override;
  void TrackSafeAddKeys(const SafeParamsProvider& safe, const GameModelParamsProvider& level) override;
  void TrackSafeFinish(const SafeParamsProvider& safe, const GameModelParamsProvider& level) override;
  void TrackRatingShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                       std::int32_t timeLeft) override;
  void TrackRatingResultsShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                              LeagueChangeStatus status) override;

 private:
  void TrackSessionStart(const char* sessionType);
  // boxValue is a pointer because only the open-box event carries box_value.
  void TrackSafe(const AnalyticEvent& event, const SafeParamsProvider& safe, const GameModelParamsProvider& level,
                 const std::int32_t* boxValue);

  std::shared_ptr<BasicEventTracker> tracker_;
  std::shared_ptr<OrvikLevelStatsTracker> statsTracker_;
  std::shared_ptr<AnalyticsSession> session_;
  // Declared after session_ and therefore destroyed before it, so the connection goes while the
  // session is still held.
  engine::ScopedConnection sessionChanged_;
};

}  // namespace BW::Analytics
