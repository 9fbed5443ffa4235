#pragma once
// The state of the league week: the six tables, the player's join count per league, the unlocked
// flag, the week's end, start and join dates, the bots' seed and the player's completed levels per
// week day. It is stored under "RATING_DATA" after every change and restored once, at the first
// unlock of a run. Only the player's data, the dates and the seed are stored: the bots are
// recomputed from the seed and the clock at every sort. Main thread only.
//
// Until the first unlock there are no tables; every read of the player's standing then gives the
// default progress (league 0, score 0) rather than failing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/reactive/ObservableValue.h"
#include "engine/time/DateTime.h"
#include "rating/BotsConfig.h"
#include "rating/League.h"
#include "rating/PlayerRatingObserver.h"
#include "rating/ProfileService.h"
#include "rating/RatingRecords.h"
#include "utilities/time/ITimeSource.h"

namespace BW::Core {
class ISaveService;
}

namespace BW::Rating {

class BotRatingModel;

class IBotService {
 public:
  virtual ~IBotService() = default;
  // Writes a fresh score for the current moment of the week into every bot of the list.
  virtual void UpdateBotsScores(std::vector<RatingMemberComplexData>& bots, const BotRatingModel& model) = 0;
};

class BotService final : public IBotService {
 public:
  explicit BotService(const Utilities::ITimeSource& time) : time_(time) {}
  void UpdateBotsScores(std::vector<RatingMemberComplexData>& bots, const BotRatingModel& model) override;
  // The estimators' input for the model's week now.
  EstimationModel BuildEstimationModel(const BotRatingModel& model) const;

 private:
  const Utilities::ITimeSource& time_;
  BotsProgressEstimatorsHolder holder_;
};

struct TimeExtensions {
  // The next `dayOfWeek` 00:00 strictly after `now`: at exactly that midnight, a week later.
  static engine::DateTime GetNextDayOfWeekMidnight(engine::DayOfWeek dayOfWeek, const engine::DateTime& now);
  static bool IsLessHoursUntilDate(const engine::DateTime& now, double hours, const engine::DateTime& target) {
    return (target - now).TotalHours() <= hours;
  }
};

class BotRatingModel {
 public:
  // A fresh non-negative seed for each new week.
  using SeedSource = std::function<std::int32_t()>;

  BotRatingModel(Core::ISaveService& save, IProfileService& profiles, const Utilities::ITimeSource& time,
                 IBotService& bots, PlayerRatingObserver& observer, const LeaguesStaticDataProvider& staticData,
                 BotsConfig config, SeedSource seeds = {}, LeagueDynamicData::SystemClock systemClock = {});
  BotRatingModel(const BotRatingModel&) = delete;
  BotRatingModel& operator=(const BotRatingModel&) = delete;

  const engine::IReadOnlyObservableValue<bool>& Unlocked() const { return unlocked_; }
  void SetUnlocked(bool value) { unlocked_.SetValue(value); }
  bool IsLocked() const;

  const engine::IReadOnlyObservableValue<std::int32_t>& GetLeagueJoinsCount(std::int32_t id) const;
  std::map<std::int32_t, std::unique_ptr<LeagueDynamicData>>& Leagues() { return leagues_; }
  const std::map<std::int32_t, std::unique_ptr<LeagueDynamicData>>& Leagues() const { return leagues_; }
  // Null before the first unlock.
  LeagueDynamicData* GetLeague(std::int32_t id) const;

  std::int32_t PlayerLeagueId() const { return observer_.PlayerLeague().Value(); }
  // The player's row; the default row (score 0 in league 0) while there are no tables.
  RatingMemberComplexData PlayerComplexData() const;
  RatingProgressModel PlayerRatingModel() const { return PlayerComplexData().Progress; }
  const RatingProgressModel& PreviousPlayerRatingModel() const { return previous_; }
  const std::vector<std::int32_t>& PlayerLevelsPerDayData() const { return levelsPerDay_; }
  const engine::DateTime& UserJoinLeagues() const { return userJoin_; }
  const engine::DateTime& LeagueEndDate() const { return end_; }
  const engine::DateTime& LeagueStartDate() const { return start_; }
  std::int32_t LeagueBotsSeed() const { return seed_; }
  const BotsConfig& Config() const { return config_; }
  LastRatingProgressPersistence& LastProgress() { return lastProgress_; }
  const Utilities::ITimeSource& Time() const { return time_; }

  engine::TimeSpan RemainingTime() const { return end_ - time_.Now(); }
  bool IsLeagueEnded() const { return time_.Now() >= end_; }
  bool IsFirstLaunch() const;

  RatingProgressModel LoadData(const RatingProgressModel& playerData);
  void SaveData();
  void ReCreateLeagueData();
  void RecreateLeagues(const RatingMemberComplexData& player);
  void StartNewLeague();
  void SaveOldProgress();
  void AddCurrentDayCompletedLevels();
  RatingProgressModel AddPlayerScore(std::int32_t score);
  RatingProgressModel SetPlayerScore(std::int32_t score);
  void UpdatePlayerRatingData(const RatingProgressModel& newModel);
  void UpdatePlayerProfileData(const ProfileData& newProfile);
  std::int32_t GetCurrentDayIndex() const;
  void IncreaseLeagueJoinsCount(std::int32_t leagueId, std::int32_t count);
  void SetCustomEndDate(const engine::DateTime& endDate);
  void SetCustomJoinLeagueDate(const engine::DateTime& date);
  void SetLeaguesUpdateRanksConditionActive(bool active);
  void SetLeaguesForceUpdateRanks(bool sortNow);
  // While held, SaveData only marks the record dirty; releasing stores it once. The week end holds
  // it so the moved player and the new week reach the store together.
  void HoldSaves(bool hold);

 private:
  void OnFirstUnlock();
  void SetLeagueStartDateByEndDate() { start_ = end_.AddDays(-config_.DayPerWeek); }
  engine::ObservableValue<std::int32_t>& JoinCount(std::int32_t id);

  Core::ISaveService& save_;
  IProfileService& profiles_;
  const Utilities::ITimeSource& time_;
  IBotService& bots_;
  PlayerRatingObserver& observer_;
  const LeaguesStaticDataProvider& staticData_;
  BotsConfig config_;
  SeedSource seeds_;
  LeagueDynamicData::SystemClock systemClock_;
  LastRatingProgressPersistence lastProgress_;

  engine::ObservableValue<bool> unlocked_{false};
  std::map<std::int32_t, std::unique_ptr<engine::ObservableValue<std::int32_t>>> joins_;
  std::map<std::int32_t, std::unique_ptr<LeagueDynamicData>> leagues_;
  RatingProgressModel previous_;
  std::vector<std::int32_t> levelsPerDay_;
  engine::DateTime userJoin_;
  engine::DateTime end_;
  engine::DateTime start_;
  std::int32_t seed_ = 0;
  bool firstUnlockDone_ = false;
  bool holdSaves_ = false;
  bool saveDue_ = false;
  engine::ScopedConnection unlockConnection_;
};

// Week results and the player's move between leagues.
class RatingLeagueService {
 public:
  explicit RatingLeagueService(BotRatingModel& model) : model_(model) {}
  LeagueResults CalculateResults();
  void UpdateLeaguesAndScores();
  // Null before the first unlock.
  ILeagueDynamicDataRead* GetPlayerLeague() const { return model_.GetLeague(model_.PlayerLeagueId()); }
  ILeagueDynamicDataRead* GetLeague(std::int32_t leagueId) const { return model_.GetLeague(leagueId); }
  static std::int32_t GetNextLeagueId(const ILeagueDynamicDataRead& playerLeague, std::int32_t playerPosition);

 private:
  BotRatingModel& model_;
};

}  // namespace BW::Rating
