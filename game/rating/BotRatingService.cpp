/*
 * Connects the unlocked flag, the timer and profile changes to the model and the league service,
 * which hold the league data. Unlocking leads to Init; both Init and the tick hand an ended week
 * to OnTimerEnded. That method raises the results while the old week is still in place, then moves
 * the player, opens the next week and raises the restart signal, so its steps must keep their
 * order. The debug class works through the rating interface alone.
 */
#include "rating/BotRatingService.h"

#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Utilities::AppLogCategory;
using Utilities::DevLog;

BotRatingService::BotRatingService(BotRatingModel& model, RatingLeagueService& leagues, IProfileService& profiles,
                                   engine::FrameLoop& loop)
    : model_(model), leagues_(leagues), profiles_(profiles), timer_(loop) {}

// The subscribed lambda holds this, so the unlock subscription goes first: once it is gone, no
// unlock can reach Init and start the timer again.
BotRatingService::~BotRatingService() {
  unlockConnection_.Disconnect();
  timer_.Stop();
}

void BotRatingService::Launch() {
  unlockConnection_ = model_.Unlocked().Subscribe([this](const bool& unlocked) {
    if (unlocked) {
      Init();
    } else {
      Disable();
    }
  });
}

void BotRatingService::Init() {
  // Drops the timer and profile connection of an earlier unlock, so that unlocking again does not
  // leave two of either running.
  Disable();
  model_.SetLeaguesUpdateRanksConditionActive(true);
  remaining_.SetValue(model_.RemainingTime());
  // Closes an overdue week before OnInitialized is raised, so its listeners find the new week in
  // place.
  if (model_.IsLeagueEnded()) OnTimerEnded();
  timer_.Start([this](std::int64_t) { OnTimerTick(); }, 1.0, engine::Clock::Unscaled);
  profileConnection_ = profiles_.ProfileDataChanged.Connect([this](const ProfileData& p) { OnProfileDataChanged(p); });
  initialized_ = true;
  OnInitialized.Raise();
}

void BotRatingService::Disable() {
  // initialized_ is left alone: it tells that Init has finished once, not that the league is on
  // now.
  profileConnection_.Disconnect();
  timer_.Stop();
}

void BotRatingService::OnTimerTick() {
  // The end is checked before the remaining time is read, so the tick that closes a week already
  // publishes the new week's time.
  if (model_.IsLeagueEnded()) OnTimerEnded();
  const engine::TimeSpan remaining = model_.RemainingTime();
  remaining_.SetValue(remaining);
  for (auto& [id, league] : model_.Leagues()) league->SetEndingTime(remaining);
}

void BotRatingService::OnTimerEnded() {
  DevLog::Info(AppLogCategory::Rating,
               "Rating timer ended for all leagues, player data:" + model_.PlayerComplexData().ToString());
  model_.SetLeaguesForceUpdateRanks(true);
  // The snapshot and the results describe the ended week, so both are taken before
  // UpdateLeaguesAndScores moves the player and StartNewLeague sets the next end.
  model_.SaveOldProgress();
  const LeagueResults results = leagues_.CalculateResults();
  OnLeagueEnded.Raise(results);
  OnAllLeaguesEndedAndSavedOldProgressBeforeRelaunch.Raise();
  // The moved player and the new week are stored as one record: a kill in between must not leave
  // an ended week with the player already moved, which would be closed a second time.
  model_.HoldSaves(true);
  leagues_.UpdateLeaguesAndScores();
  model_.StartNewLeague();
  model_.HoldSaves(false);
  OnAllLeaguesRestarted.Raise();
  DevLog::Info(AppLogCategory::Rating, "All leagues restarted, new end date:" + model_.LeagueEndDate().ToIsoString() +
                                           ", new player data:" + model_.PlayerComplexData().ToString());
}

void BotRatingService::OnProfileDataChanged(const ProfileData& profile) {
  if (profile.ID != ProfileData::PLAYER_ID) return;
  model_.UpdatePlayerProfileData(profile);
}

std::vector<ILeagueDynamicDataRead*> BotRatingService::GetActiveLeagues() const {
  std::vector<ILeagueDynamicDataRead*> leagues;
  // The pointers are borrowed; the model's league table keeps ownership.
  for (auto& [id, league] : model_.Leagues()) leagues.push_back(league.get());
  return leagues;
}

std::int32_t BotRatingService::GetNextNotRewardedLeagueId(std::int32_t currentLeagueId) const {
  if (model_.Leagues().size() < 2) return LeagueIds::NOT_EXISTS_LEAGUE_ID;
  // A join count of 0 marks a league not entered yet. With 3 and 4 joined, a call for 2 passes
  // over both and returns 5.
  for (std::int32_t id : LeagueIds::GetNextLeagueIds(currentLeagueId)) {
    if (model_.GetLeagueJoinsCount(id).Value() == 0) return id;
  }
  return LeagueIds::NOT_EXISTS_LEAGUE_ID;
}

void DebugRatingService::SetFinishDate(const engine::DateTime& dateTime) {
  const engine::DateTime now = time_.Now();
  if (dateTime < now.AddSeconds(1)) {
    DevLog::Error(AppLogCategory::Rating, "Finish date(" + dateTime.ToIsoString() + ") is less than current date(" +
                                              now.ToIsoString() + ")");
    return;
  }
  rating_.SetCustomEndDate(dateTime);
}

void DebugRatingService::UpdateBotsScore() {
  if (ILeagueDynamicDataRead* league = rating_.GetPlayerLeague()) {
    league->UpdateMembersPosition();
  } else {
    DevLog::Warn(AppLogCategory::Rating, "No league table yet; bot scores are not updated");
  }
}

}  // namespace BW::Rating
