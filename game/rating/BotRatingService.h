#pragma once
// The league engine behind IRatingService: it follows the model's unlocked flag, ticks once a
// second of the frame loop's unscaled clock to publish the week's remaining time, closes the week
// when it is over and announces the results, and forwards score, level and read requests. A week
// that ended while the game was closed is closed by Init; however many weeks passed, one result
// is produced and the next week ends at the Monday after now. Main thread only.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "engine/reactive/IntervalTimer.h"
#include "engine/reactive/ObservableValue.h"
#include "rating/BotRatingModel.h"

namespace BW::Rating {

class IRatingService {
 public:
  virtual ~IRatingService() = default;
  virtual const engine::IReadOnlyObservableValue<bool>& IsUnlocked() const = 0;
  virtual const engine::IReadOnlyObservableValue<engine::TimeSpan>& RemainingTimeUpdatedOnRestart() const = 0;
  virtual bool IsInitialized() const = 0;
  engine::Signal<> OnAllLeaguesEndedAndSavedOldProgressBeforeRelaunch;
  engine::Signal<> OnAllLeaguesRestarted;
  engine::Signal<const LeagueResults&> OnLeagueEnded;
  engine::Signal<> OnInitialized;

  virtual void Launch() = 0;
  virtual void SetUnlocked(bool value) = 0;
  // Ignored while locked; gives the player's progress (the default one while there are no tables).
  virtual RatingProgressModel AddPlayerScore(std::int32_t score) = 0;
  virtual void NotifyLevelCompleted() = 0;
  virtual std::pair<RatingMemberComplexData, RatingProgressModel> GetPlayerData() const = 0;
  // Null before the first unlock.
  virtual ILeagueDynamicDataRead* GetPlayerLeague() const = 0;
  virtual ILeagueDynamicDataRead* GetLeague(std::int32_t leagueId) const = 0;
  virtual std::vector<ILeagueDynamicDataRead*> GetActiveLeagues() const = 0;
  virtual LastRatingProgressSaveModel LoadLastRatingProgress() const = 0;
  virtual std::int32_t GetNextNotRewardedLeagueId(std::int32_t currentLeagueId) const = 0;
  virtual void SetCustomEndDate(const engine::DateTime& endDate) = 0;
};

class BotRatingService final : public IRatingService {
 public:
  BotRatingService(BotRatingModel& model, RatingLeagueService& leagues, IProfileService& profiles,
                   engine::FrameLoop& loop);
  ~BotRatingService() override;

  const engine::IReadOnlyObservableValue<bool>& IsUnlocked() const override { return model_.Unlocked(); }
  const engine::IReadOnlyObservableValue<engine::TimeSpan>& RemainingTimeUpdatedOnRestart() const override {
    return remaining_;
  }
  bool IsInitialized() const override { return initialized_; }
  void Launch() override;
  void SetUnlocked(bool value) override { model_.SetUnlocked(value); }
  RatingProgressModel AddPlayerScore(std::int32_t score) override { return model_.AddPlayerScore(score); }
  void NotifyLevelCompleted() override { model_.AddCurrentDayCompletedLevels(); }
  std::pair<RatingMemberComplexData, RatingProgressModel> GetPlayerData() const override {
    return {model_.PlayerComplexData(), model_.PreviousPlayerRatingModel()};
  }
  ILeagueDynamicDataRead* GetPlayerLeague() const override { return leagues_.GetPlayerLeague(); }
  ILeagueDynamicDataRead* GetLeague(std::int32_t leagueId) const override { return leagues_.GetLeague(leagueId); }
  std::vector<ILeagueDynamicDataRead*> GetActiveLeagues() const override;
  LastRatingProgressSaveModel LoadLastRatingProgress() const override {
    return model_.LastProgress().LoadLastRatingProgress();
  }
  std::int32_t GetNextNotRewardedLeagueId(std::int32_t currentLeagueId) const override;
  void SetCustomEndDate(const engine::DateTime& endDate) override { model_.SetCustomEndDate(endDate); }

  bool IsTimerRunning() const { return timer_.IsRunning(); }

 private:
  void Init();
  void Disable();
  void OnTimerTick();
  void OnTimerEnded();
  void OnProfileDataChanged(const ProfileData& profile);

  BotRatingModel& model_;
  RatingLeagueService& leagues_;
  IProfileService& profiles_;
  engine::IntervalTimer timer_;
  engine::ObservableValue<engine::TimeSpan> remaining_;
  engine::ScopedConnection unlockConnection_;
  engine::ScopedConnection profileConnection_;
  bool initialized_ = false;
};

// The service menu's league hooks.
class DebugRatingService {
 public:
  DebugRatingService(IRatingService& rating, const Utilities::ITimeSource& time) : rating_(rating), time_(time) {}
  // Refused with an error unless at least a second ahead of now.
  void SetFinishDate(const engine::DateTime& dateTime);
  void AddPlayerScore(std::int32_t score) { rating_.AddPlayerScore(score); }
  void UpdateBotsScore();

 private:
  IRatingService& rating_;
  const Utilities::ITimeSource& time_;
};

}  // namespace BW::Rating
