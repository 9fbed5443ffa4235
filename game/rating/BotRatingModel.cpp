/*
 * Runs a weekly league: it keeps the player's standing, the week's dates and the bots' seed, fills
 * one table per league, and moves the player between leagues by place. The first unlock restores
 * the stored record or starts a new week, and then builds the tables. Bot scores are written
 * through a callback held by each table, which leads to BotService and an estimation input read
 * from this same model. At a week's end, results and old progress have to be taken before
 * UpdateLeaguesAndScores, which resets the score to 0, and StartNewLeague then carries over the
 * row it finds.
 */
#include "rating/BotRatingModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/ISaveService.h"
#include "core/SaveKeys.h"
#include "engine/core/Log.h"
#include "engine/random/SeededRandom.h"
#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Utilities::AppLogCategory;
using Utilities::DevLog;

namespace {
// Length of levelsPerDay_. ReCreateLeagueData writes slot 7, so it has to be at least 8.
constexpr std::size_t kDays = Constants::RATING_PLAYER_COMPLETED_LEVELS_LENGHT;

// Default clock for the tables. It is monotonic, so changing the device's date or time does not
// make it jump.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

engine::DateTime TimeExtensions::GetNextDayOfWeekMidnight(engine::DayOfWeek dayOfWeek, const engine::DateTime& now) {
  // Adding 7 keeps the remainder non-negative: from Wednesday to Monday, (-2 + 7) % 7 = 5 days
  // ahead.
  int ahead = (static_cast<int>(dayOfWeek) - static_cast<int>(now.DayOfWeek()) + 7) % 7;
  // At that very midnight too: a week of zero length would end, and pay out, at once.
  if (ahead == 0) ahead = 7;
  return now.Date().AddDays(ahead);
}

// Built anew from the model for each update, so the estimate follows the clock, the seed and the
// player's levels, with no copy here that could go stale.
EstimationModel BotService::BuildEstimationModel(const BotRatingModel& model) const {
  EstimationModel e;
  e.Config = model.Config();
  e.PlayersCompletedLevels = model.PlayerLevelsPerDayData();
  e.DayIndex = model.GetCurrentDayIndex();
  e.NowDate = time_.Now();
  e.IsLessHoursUntilEnd =
      TimeExtensions::IsLessHoursUntilDate(e.NowDate, e.Config.EndThresholdHours, model.LeagueEndDate());
  // Day 0 unless the config counts from the player's join. Then it is the number of days from the
  // week's start to the join, so joining two days in gives 2. The upper limit is one past the last
  // day index.
  e.PossibleDayStartIndex = 0;
  if (e.Config.BotIncreaseScoresOnlyFromAppInstallDay && model.UserJoinLeagues() > model.LeagueStartDate()) {
    e.PossibleDayStartIndex =
        std::clamp((model.UserJoinLeagues() - model.LeagueStartDate()).Days(), 0, EstimationModel::MaxDayIndex + 1);
  }
  e.FirstLaunch = model.IsFirstLaunch();
  e.BotsSeed = model.LeagueBotsSeed();
  e.LeagueId = model.PlayerLeagueId();
  return e;
}

void BotService::UpdateBotsScores(std::vector<RatingMemberComplexData>& bots, const BotRatingModel& model) {
  holder_.UpdateBotProgress(bots, BuildEstimationModel(model));
}

BotRatingModel::BotRatingModel(Core::ISaveService& save, IProfileService& profiles, const Utilities::ITimeSource& time,
                               IBotService& bots, PlayerRatingObserver& observer,
                               const LeaguesStaticDataProvider& staticData, BotsConfig config, SeedSource seeds,
                               LeagueDynamicData::SystemClock systemClock)
    : save_(save),
      profiles_(profiles),
      time_(time),
      bots_(bots),
      observer_(observer),
      staticData_(staticData),
      config_(std::move(config)),
      seeds_(std::move(seeds)),
      systemClock_(systemClock ? std::move(systemClock) : LeagueDynamicData::SystemClock(SteadySeconds)),
      lastProgress_(save),
      levelsPerDay_(kDays, 0) {
  // Without a given source, each new week draws its seed from fresh entropy, so the bots differ
  // from run to run; pass a source to make them repeatable.
  if (!seeds_) {
    seeds_ = [] { return engine::SeededRandom::FromEntropy().Next(); };
  }
  DevLog::Info(AppLogCategory::Rating, "Config: " + config_.ToString());
  // The first league starts with one join because the player begins there. The others start at 0,
  // which CalculateResults reports as a league not joined before.
  for (std::int32_t id : LeagueIds::GetAll()) {
    joins_[id] = std::make_unique<engine::ObservableValue<std::int32_t>>(id == LeagueIds::FirstLeague ? 1 : 0);
  }
  observer_.SetUnlockedSource(&unlocked_);
  unlockConnection_ = unlocked_.SubscribeToChanges([this](const bool& value) {
    if (value && !firstUnlockDone_) {
      // Set before the call and never cleared, so locking and unlocking again cannot load the
      // stored record over the live state.
      firstUnlockDone_ = true;
      OnFirstUnlock();
    }
  });
}

void BotRatingModel::OnFirstUnlock() {
  const ProfileData profile = profiles_.GetPlayerData();
  // The order matters: LoadData sets the end date and seed that the tables are built from, and the
  // observer must know the league before the tables sort, because the bot estimate reads
  // PlayerLeagueId().
  const RatingProgressModel progress = LoadData(RatingProgressModel{profile.ID, 0, 0});
  previous_ = progress;
  observer_.NotifyPlayerLeagueChanged(progress.LeagueId);
  RecreateLeagues(RatingMemberComplexData(profile, progress));
}

bool BotRatingModel::IsLocked() const {
  const bool locked = !unlocked_.Value();
  const char* text = locked ? "True" : "False";
  DevLog::Debug(AppLogCategory::Rating, std::string("Rating locked:") + text + ". Locked by conditions:" + text);
  return locked;
}

// The key is written by SaveOldProgress, so this stays true until a week's result has been saved
// for the first time.
bool BotRatingModel::IsFirstLaunch() const { return !save_.HasKey(Core::RatingSaveKeys::FIRST_LAUNCHED_RATING_ENDED); }

// Creates a missing counter at 0, so an id found only in the stored record is accepted. Existing
// counters are changed in place and not replaced, because the tables hold pointers to them.
engine::ObservableValue<std::int32_t>& BotRatingModel::JoinCount(std::int32_t id) {
  auto& slot = joins_[id];
  if (!slot) slot = std::make_unique<engine::ObservableValue<std::int32_t>>(0);
  return *slot;
}

// Unlike JoinCount, this cannot add a counter, so an unknown id throws.
const engine::IReadOnlyObservableValue<std::int32_t>& BotRatingModel::GetLeagueJoinsCount(std::int32_t id) const {
  auto it = joins_.find(id);
  if (it == joins_.end()) throw std::out_of_range("No join count for league " + std::to_string(id));
  return *it->second;
}

LeagueDynamicData* BotRatingModel::GetLeague(std::int32_t id) const {
  auto it = leagues_.find(id);
  return it == leagues_.end() ? nullptr : it->second.get();
}

RatingMemberComplexData BotRatingModel::PlayerComplexData() const {
  LeagueDynamicData* league = GetLeague(PlayerLeagueId());
  // A table without the player's row is treated like a missing table, so callers always get a
  // usable progress.
  if (league == nullptr || !league->HasMember(ProfileData::PLAYER_ID)) {
    return RatingMemberComplexData(ProfileData{ProfileData::PLAYER_ID, 0, {}},
                                   RatingProgressModel{ProfileData::PLAYER_ID, 0, LeagueIds::FirstLeague});
  }
  return league->GetMemberById(ProfileData::PLAYER_ID);
}

// Returns the player's progress and, on the way, fills in the week's dates, seed, daily levels and
// join counts. playerData is returned as given when a new week starts; when a record is restored,
// only its PlayerId is used.
RatingProgressModel BotRatingModel::LoadData(const RatingProgressModel& playerData) {
  const BotRatingSaveModel stored = save_.LoadJson<BotRatingSaveModel>(Core::RatingSaveKeys::RATING_DATA);
  // A record equal to a default-built one counts as nothing stored.
  if (stored == BotRatingSaveModel{}) {
    ReCreateLeagueData();
    return playerData;
  }
  for (const std::string& repair : stored.repairs) {
    engine::LogError("Stored RATING_DATA repaired: " + repair);
  }
  // With DayPerWeek at 7, an end 6 days ahead is kept, while one 8 days ahead, as after the clock
  // was set back, is dropped along with the stored standing.
  if ((stored.LeagueEndDate - time_.Now()).TotalDays() >= config_.DayPerWeek) {
    DevLog::Warn(AppLogCategory::Rating, "Stored week ends " + stored.LeagueEndDate.ToIsoString() +
                                             ", a week or more ahead of the clock; a new week starts");
    ReCreateLeagueData();
    return playerData;
  }
  // A week without a readable end keeps the player's standing and ends at the next Monday, rather
  // than counting as long over (its bots would then score nothing and hand out a win).
  end_ = stored.endDateUnreadable ? TimeExtensions::GetNextDayOfWeekMidnight(engine::DayOfWeek::Monday, time_.Now())
                                  : stored.LeagueEndDate;
  // An empty list becomes kDays zeros, since AddCurrentDayCompletedLevels needs the current day's
  // slot to exist.
  levelsPerDay_ = stored.PlayerLevelsPerDayData.empty() ? std::vector<std::int32_t>(kDays, 0) : stored.PlayerLevelsPerDayData;
  userJoin_ = engine::DateTime::FromBinary(stored.UserJoinLeagues).ToLocalTime();
  seed_ = stored.LeagueBotsSeed;
  for (const auto& [id, count] : stored.JoinLeaguesCount) JoinCount(id).SetValue(count);
  // The start is not stored. It is derived from end_, so this has to come after end_ is set.
  SetLeagueStartDateByEndDate();
  return RatingProgressModel{playerData.PlayerId, stored.PlayerScore, stored.PlayerLeagueId};
}

void BotRatingModel::SaveData() {
  if (holdSaves_) {
    saveDue_ = true;
    return;
  }
  BotRatingSaveModel record;
  // Before the tables exist there is no player row to read, so league and score keep the record's
  // defaults.
  if (!leagues_.empty()) {
    const RatingProgressModel player = PlayerRatingModel();
    record.PlayerLeagueId = player.LeagueId;
    record.PlayerScore = player.Score;
  }
  record.LeagueEndDate = end_;
  record.LeagueBotsSeed = seed_;
  record.PlayerLevelsPerDayData = levelsPerDay_;
  record.UserJoinLeagues = userJoin_.ToBinary();
  for (const auto& [id, count] : joins_) record.JoinLeaguesCount[id] = count->Value();
  save_.SaveJson(Core::RatingSaveKeys::RATING_DATA, record);
}

void BotRatingModel::HoldSaves(bool hold) {
  holdSaves_ = hold;
  // holdSaves_ is already false here, so SaveData really stores. A release with nothing due writes
  // nothing.
  if (!hold && saveDue_) {
    saveDue_ = false;
    SaveData();
  }
}

void BotRatingModel::ReCreateLeagueData() {
  // The remainder comes before abs because the smallest int has no positive counterpart:
  // -2147483648 % 2147483647 is -1, which becomes 1.
  const std::int32_t seed = std::abs(seeds_() % std::numeric_limits<std::int32_t>::max());
  // One clock reading serves both the end and the join date, so they cannot fall on different
  // sides of midnight.
  const engine::DateTime now = time_.Now();
  end_ = TimeExtensions::GetNextDayOfWeekMidnight(engine::DayOfWeek::Monday, now);
  seed_ = seed;
  SetLeagueStartDateByEndDate();
  userJoin_ = now;
  // Slots 0 to 6 start again at zero, and the old week's slot 6 moves to slot 7: with 5 levels in
  // slot 6, the new list has 5 in slot 7. What slot 7 held before is dropped.
  std::vector<std::int32_t> days(kDays, 0);
  if (levelsPerDay_.size() == kDays) days[7] = levelsPerDay_[6];
  levelsPerDay_ = std::move(days);
  SaveData();
}

// Destroys the old tables first, so player must be a copy and not a reference into one of them.
// end_ and seed_ must already be those of the week being built.
void BotRatingModel::RecreateLeagues(const RatingMemberComplexData& player) {
  leagues_.clear();
  const std::vector<ProfileData> bots = profiles_.GetBotsProfileData(config_.BotsCount, seed_);
  const engine::TimeSpan remaining = RemainingTime();
  for (std::int32_t id : LeagueIds::GetAll()) {
    // The table gets a callback into this model and pointers to the observer and its join counter,
    // so it must not outlive them.
    auto league = std::make_unique<LeagueDynamicData>(
        staticData_.GetData(id), remaining,
        [this](std::vector<RatingMemberComplexData>& members) { bots_.UpdateBotsScores(members, *this); }, &observer_,
        &JoinCount(id), systemClock_);
    if (player.Progress.LeagueId == id) league->AddMember(player);
    // The same bots join each league with a score of 0; their real scores come from the callback.
    for (const ProfileData& profile : bots) {
      league->AddMember(RatingMemberComplexData(profile, RatingProgressModel{profile.ID, 0, id}));
    }
    leagues_[id] = std::move(league);
  }
  // A separate pass, so that every table is filled and reachable through GetLeague before the
  // first one sorts.
  for (auto& [id, league] : leagues_) league->UpdateMembersPositionInternal();
}

void BotRatingModel::StartNewLeague() {
  // Copied before the tables are destroyed. The new dates and seed come next, since the rebuilt
  // tables depend on them, and the save in that step still finds the player's row in the old
  // tables.
  const RatingMemberComplexData player = PlayerComplexData();
  ReCreateLeagueData();
  RecreateLeagues(player);
}

void BotRatingModel::SaveOldProgress() {
  // Written before the table check, so the first launch counts as over even when there is no table
  // to save from.
  save_.Save(Core::RatingSaveKeys::FIRST_LAUNCHED_RATING_ENDED, 1);
  LeagueDynamicData* league = GetLeague(PlayerLeagueId());
  if (league == nullptr) return;
  const RatingMemberComplexData player = PlayerComplexData();
  const std::int32_t position = league->GetPredictedPositionForData(player);
  lastProgress_.SaveLastRatingProgress(
      league->GetPlayersAround(position, Constants::RATING_RESULT_MAX_ITEMS_ON_RESULT_SCREEN), league->Id());
}

void BotRatingModel::AddCurrentDayCompletedLevels() {
  if (IsLocked()) return;
  // After the week's end the index is MaxDayIndex, so late levels are counted there. The sum stops
  // at the int limit instead of overflowing.
  auto& slot = levelsPerDay_[static_cast<std::size_t>(GetCurrentDayIndex())];
  slot = SaturatingAdd(slot, 1);
  SaveData();
}

// While locked or without tables it returns the current standing unchanged. A negative score is
// allowed, but the total does not fall below 0: 30 with -50 added is stored as 0.
RatingProgressModel BotRatingModel::AddPlayerScore(std::int32_t score) {
  if (IsLocked() || leagues_.empty()) return PlayerRatingModel();
  return SetPlayerScore(SaturatingAdd(PlayerRatingModel().Score, score));
}

RatingProgressModel BotRatingModel::SetPlayerScore(std::int32_t score) {
  LeagueDynamicData* league = GetLeague(PlayerLeagueId());
  if (league == nullptr) return PlayerRatingModel();
  // Taken before the table changes, so PreviousPlayerRatingModel() gives the standing from before
  // this score.
  previous_ = PlayerRatingModel();
  league->SetScore(ProfileData::PLAYER_ID, std::max(score, 0));
  DevLog::Info(AppLogCategory::Rating, "New player score: " + std::to_string(std::max(score, 0)));
  SaveData();
  return PlayerRatingModel();
}

void BotRatingModel::UpdatePlayerRatingData(const RatingProgressModel& newModel) {
  const RatingMemberComplexData current = PlayerComplexData();
  previous_ = current.Progress;
  if (newModel.LeagueId == PlayerLeagueId()) {
    if (LeagueDynamicData* league = GetLeague(newModel.LeagueId)) league->SetScore(ProfileData::PLAYER_ID, newModel.Score);
  } else {
    // Remove, add, then notify: PlayerLeagueId() comes from the observer and must name the old
    // league until the row has left it, and whoever reacts to the notice can already find the row
    // in the new table.
    if (LeagueDynamicData* old = GetLeague(PlayerLeagueId())) old->RemoveMember(current);
    if (LeagueDynamicData* next = GetLeague(newModel.LeagueId)) {
      next->AddMember(RatingMemberComplexData(current.Profile, newModel));
    }
    observer_.NotifyPlayerLeagueChanged(newModel.LeagueId);
  }
  SaveData();
}

void BotRatingModel::UpdatePlayerProfileData(const ProfileData& newProfile) {
  LeagueDynamicData* league = GetLeague(PlayerLeagueId());
  if (league == nullptr || !league->HasMember(newProfile.ID)) return;
  league->UpdateComplexData(newProfile.ID, RatingMemberComplexData(newProfile, PlayerRatingModel()));
}

// Counts whole 24-hour days since start_, so 2 days and 5 hours give 2. The remainder wraps at
// DayPerWeek, with at least 1 as divisor to avoid dividing by zero, and the absolute value keeps
// the index non-negative when the clock is before the start.
std::int32_t BotRatingModel::GetCurrentDayIndex() const {
  if (RemainingTime().TotalSeconds() <= 0) return EstimationModel::MaxDayIndex;
  const std::int64_t days = (time_.Now() - start_).Ticks() / engine::TimeSpan::TicksPerDay;
  const std::int64_t index = std::llabs(days % std::max(config_.DayPerWeek, 1));
  return static_cast<std::int32_t>(std::min<std::int64_t>(index, EstimationModel::MaxDayIndex));
}

void BotRatingModel::IncreaseLeagueJoinsCount(std::int32_t leagueId, std::int32_t count) {
  auto& joins = JoinCount(leagueId);
  // The table shares this counter by pointer, so it needs no rebuild to see the new value.
  joins.SetValue(SaturatingAdd(joins.Value(), count));
  SaveData();
  DevLog::Info(AppLogCategory::Rating,
               "Player joined league " + std::to_string(leagueId) + " " + std::to_string(joins.Value()) + " times");
}

void BotRatingModel::SetCustomEndDate(const engine::DateTime& endDate) {
  // end_ goes first, because RemainingTime() and the start date are both computed from it. The
  // tables keep their own ending time and have to be told.
  end_ = endDate;
  for (auto& [id, league] : leagues_) league->SetEndingTime(RemainingTime());
  SetLeagueStartDateByEndDate();
  SaveData();
}

void BotRatingModel::SetCustomJoinLeagueDate(const engine::DateTime& date) {
  userJoin_ = date;
  SaveData();
}

void BotRatingModel::SetLeaguesUpdateRanksConditionActive(bool active) {
  for (auto& [id, league] : leagues_) league->SetLeaguesUpdateRanksConditionActive(active);
}

void BotRatingModel::SetLeaguesForceUpdateRanks(bool sortNow) {
  for (auto& [id, league] : leagues_) {
    league->SetForceUpdatePositions();
    if (sortNow) league->UpdateMembersPositionInternal();
  }
}

// Call it before UpdateLeaguesAndScores, which resets the score, may move the player and raises
// the join count tested here. Without a table the result is a default one.
LeagueResults RatingLeagueService::CalculateResults() {
  const RatingMemberComplexData player = model_.PlayerComplexData();
  LeagueDynamicData* league = model_.GetLeague(model_.PlayerLeagueId());
  if (league == nullptr) return LeagueResults{};
  const std::int32_t position = league->GetPredictedPositionForData(player);
  const std::int32_t next = GetNextLeagueId(*league, position);
  // Positions count from 0 and places from 1, so position 2 is reported as place 3. The last value
  // is true if the player has never joined the next league.
  return LeagueResults{league->Id(), position + 1, next, model_.GetLeagueJoinsCount(next).Value() == 0};
}

void RatingLeagueService::UpdateLeaguesAndScores() {
  const std::int32_t current = model_.PlayerLeagueId();
  std::int32_t target = current;
  LeagueDynamicData* league = model_.GetLeague(current);
  if (model_.Leagues().size() > 1 && league != nullptr) {
    const std::int32_t position = league->GetPredictedPositionForData(model_.PlayerComplexData());
    target = GetNextLeagueId(*league, position);
    DevLog::Info(AppLogCategory::Rating, "Player position: " + std::to_string(position) +
                                             " playerLeague: " + std::to_string(current) + ", change league: " +
                                             (target != current ? "True" : "False") +
                                             ", next league: " + std::to_string(target));
    // Only a real change of league counts as a join; staying adds none.
    if (target != current) model_.IncreaseLeagueJoinsCount(target, 1);
  } else {
    DevLog::Info(AppLogCategory::Rating, "Only one league, no changes");
  }
  // Reached in both branches, so the score goes back to 0 even when the league stays the same.
  model_.UpdatePlayerRatingData(RatingProgressModel{ProfileData::PLAYER_ID, 0, target});
}

// With LastPromotePlace 3 and FirstDemotePlace 8, positions 0 to 2 move up, 3 to 6 stay, and 7
// onwards move down. Promotion is tested first, so it wins if the two ranges overlap.
std::int32_t RatingLeagueService::GetNextLeagueId(const ILeagueDynamicDataRead& playerLeague, std::int32_t position) {
  const std::int32_t place = position + 1;
  const LeagueThresholds& t = playerLeague.StaticData().Thresholds;
  const std::int32_t id = playerLeague.Id();
  if (place <= t.LastPromotePlace) return LeagueIds::GetNextLeagueOrTop(id);
  if (place < t.FirstDemotePlace) return id;
  return LeagueIds::GetPreviousLeagueOrFirst(id);
}

}  // namespace BW::Rating
