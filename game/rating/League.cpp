/*
 * Builds the static data of the leagues from JSON and keeps one league's live table. Changes to
 * members mark the table as dirty; the next read that needs the order sorts again or returns the
 * cached copy. A real sort passes the bots through the updater, writes their new scores back,
 * orders them with the player and reports the player's rank to the observer. The position queries
 * all go through that same sort, so a plain read may recompute scores and notify.
 */
#include "rating/League.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Utilities::AppLogCategory;
using Utilities::DevLog;

LeagueStyle RatingStyleSettings::GetLeagueStyle(std::int32_t leagueId) const {
  if (leagueId >= 0 && static_cast<std::size_t>(leagueId) < Styles.size()) return Styles[leagueId];
  DevLog::Warn(AppLogCategory::Rating, "Can't find style for leagueId " + std::to_string(leagueId));
  return Styles.empty() ? LeagueStyle{} : Styles[0];
}

RatingLeagueStaticDataSettings RatingLeagueStaticDataSettings::FromJson(const nlohmann::json& json,
                                                                        const std::string& source) {
  engine::JsonReader root(json, source);
  RatingLeagueStaticDataSettings settings;
  engine::JsonReader thresholds = root.Object("Thresholds");
  settings.Thresholds.LastPromotePlace = thresholds.IntOr("LastPromotePlace", 60);
  settings.Thresholds.FirstDemotePlace = thresholds.IntOr("FirstDemotePlace", 141);
  // Requires 0 <= promote < demote, so no place can be both promoted and demoted. One bad value
  // resets both: 100 and 100 become 60 and 141.
  if (settings.Thresholds.LastPromotePlace < 0 ||
      settings.Thresholds.FirstDemotePlace <= settings.Thresholds.LastPromotePlace) {
    thresholds.Fail("FirstDemotePlace", "must lie after LastPromotePlace; 60 and 141 are used");
    settings.Thresholds = {};
  }
  for (engine::JsonReader& style : root.Objects("Styles")) {
    LeagueStyle s;
    s.Name = style.String("Name");
    s.PrimaryColor = style.String("PrimaryColor");
    // PrimaryColor is the fallback for several colours below, and Icon for HudIcon, so each must
    // be read before the members that lean on it.
    s.HeaderOutlineColor = style.StringOr("HeaderOutlineColor", s.PrimaryColor);
    s.HeaderGradient = style.StringArrayOr("HeaderGradient");
    s.BackgroundGradient = style.StringArrayOr("BackgroundGradient");
    s.ResultsGradient = style.StringArrayOr("ResultsGradient");
    s.TimerBackgroundColor = style.StringOr("TimerBackgroundColor", s.PrimaryColor);
    s.TimerTextColor = style.StringOr("TimerTextColor", "#FFFFFF");
    s.PlayerFillColor = style.StringOr("PlayerFillColor", s.PrimaryColor);
    s.PlayerGlowColor = style.StringOr("PlayerGlowColor", s.PrimaryColor);
    s.Icon = style.String("Icon");
    s.FillSprite = style.StringOr("FillSprite", "");
    s.TapeSprite = style.StringOr("TapeSprite", "");
    s.HudIcon = style.StringOr("HudIcon", s.Icon);
    settings.StyleSettings.Styles.push_back(std::move(s));
  }
  // A wrong count is reported but the styles read are kept; GetLeagueStyle covers the ids past the
  // end.
  if (settings.StyleSettings.Styles.size() != static_cast<std::size_t>(LeagueIds::Count)) {
    root.Fail("Styles", "must hold one style per league (6), holds " +
                            std::to_string(settings.StyleSettings.Styles.size()));
  }
  root.LogErrors();
  return settings;
}

// The top league has nowhere to promote to and the first nowhere to demote to. A promote limit of
// -1 lies below every place from 0 up, and the int32 maximum lies beyond any real table. With the
// defaults a middle league promotes up to place 60, keeps 61 to 140 and demotes from 141.
LeagueThresholds LeaguesStaticDataProvider::GetLeagueThresholds(std::int32_t leagueId) const {
  if (leagueId == LeagueIds::TopLeague) return {-1, settings_.Thresholds.FirstDemotePlace};
  if (leagueId == LeagueIds::FirstLeague) return {settings_.Thresholds.LastPromotePlace, std::numeric_limits<std::int32_t>::max()};
  return settings_.Thresholds;
}

// Throws for an unknown id through GetLeagueName, although the style and the percentage have
// fallbacks.
LeagueStaticData LeaguesStaticDataProvider::GetData(std::int32_t leagueId) const {
  LeagueStaticData data;
  data.Id = leagueId;
  data.Thresholds = GetLeagueThresholds(leagueId);
  data.PlayerJoinsPercentOfLeague = GetPlayerJoinsPercentOfLeague(leagueId);
  data.Style = settings_.StyleSettings.GetLeagueStyle(leagueId);
  data.Name = GetLeagueName(leagueId);
  return data;
}

float LeaguesStaticDataProvider::GetPlayerJoinsPercentOfLeague(std::int32_t leagueId) {
  // Indexed by league id, so it needs one entry per known id, as does kNames below.
  static constexpr float kPercent[] = {0.0f, 30.0f, 10.0f, 3.0f, 1.0f, 0.3f};
  return LeagueIds::IsKnown(leagueId) ? kPercent[leagueId] : 0.0f;
}

std::string LeaguesStaticDataProvider::GetLeagueName(std::int32_t leagueId) {
  static const char* const kNames[] = {"league.sapphire", "league.amethyst", "league.purple",
                                       "league.coral",    "league.jade",     "league.diamond"};
  if (!LeagueIds::IsKnown(leagueId)) throw std::out_of_range("leagueId " + std::to_string(leagueId));
  return kNames[leagueId];
}

// The observer and joinsCount are held as plain pointers and must outlive the league. The observer
// and the updater may be empty; joinsCount may not, since JoinsCount() dereferences it, and the
// clock is called on every table read.
LeagueDynamicData::LeagueDynamicData(LeagueStaticData staticData, engine::TimeSpan remaining, ProgressUpdater updater,
                                     PlayerRatingObserver* observer,
                                     const engine::IReadOnlyObservableValue<std::int32_t>* joinsCount, SystemClock clock)
    : static_(std::move(staticData)),
      remaining_(remaining),
      updater_(std::move(updater)),
      observer_(observer),
      joins_(joinsCount),
      clock_(std::move(clock)) {}

// Callers that write through the reference must set memberDataChanged_ themselves, or the cached
// table may hide the change.
RatingMemberComplexData& LeagueDynamicData::Find(std::int32_t id) {
  auto it = index_.find(id);
  if (it == index_.end()) throw std::out_of_range("No member " + std::to_string(id) + " in league " + std::to_string(static_.Id));
  return members_[it->second];
}

const RatingMemberComplexData& LeagueDynamicData::GetMemberById(std::int32_t id) const {
  auto it = index_.find(id);
  if (it == index_.end()) throw std::out_of_range("No member " + std::to_string(id) + " in league " + std::to_string(static_.Id));
  return members_[it->second];
}

void LeagueDynamicData::AddMember(const RatingMemberComplexData& member) {
  if (index_.count(member.Id()) != 0) throw std::logic_error("Member " + std::to_string(member.Id()) + " is already in the league");
  // Taken before push_back, when the size is the slot the new member will get.
  index_[member.Id()] = members_.size();
  members_.push_back(member);
  memberDataChanged_ = true;
}

void LeagueDynamicData::RemoveMember(const RatingMemberComplexData& member) {
  auto it = index_.find(member.Id());
  if (it == index_.end()) return;
  members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Erasing shifts every later member down a slot, so the whole index is rebuilt.
  index_.clear();
  for (std::size_t i = 0; i < members_.size(); ++i) index_[members_[i].Id()] = i;
  memberDataChanged_ = true;
}

// Lasting for the player; a bot's score is computed again by the updater at the next sort.
void LeagueDynamicData::SetScore(std::int32_t id, std::int32_t score) {
  Find(id).Progress.Score = score;
  memberDataChanged_ = true;
}

// Replaces the whole record but leaves index_ alone, so the new record must carry the same id.
void LeagueDynamicData::UpdateComplexData(std::int32_t id, const RatingMemberComplexData& member) {
  Find(id) = member;
  memberDataChanged_ = true;
}

const std::vector<RatingMemberComplexData>& LeagueDynamicData::UpdateMembersPositionInternal() {
  const double now = clock_();
  // The cache is used only when a sort has run, the throttle is on, nothing changed or was forced,
  // and less than a second has passed. After a sort at 10.0 a read at 10.9 gets the cached table
  // and one at 11.0 sorts. The throttle starts switched off, and then each read sorts.
  if (sortedOnce_ && conditionEnabled_ && !memberDataChanged_ && !forceUpdate_ && now - lastTimeUpdated_ < 1.0) {
    return sorted_;
  }
  memberDataChanged_ = false;
  forceUpdate_ = false;
  lastTimeUpdated_ = now;
  sortedOnce_ = true;
  ++sortCount_;

  bots_.clear();
  const RatingMemberComplexData* player = nullptr;
  for (const auto& member : members_) {
    if (member.IsPlayer()) {
      // Points into members_, which is not resized before the last use below.
      player = &member;
    } else {
      bots_.push_back(member);
    }
  }
  // The player is kept out because the bot estimators refuse a list with a non-bot in it.
  if (updater_) updater_(bots_);
  std::size_t next = 0;
  for (auto& member : members_) {
    // Scores are matched back by order alone, so the updater must neither reorder nor resize the
    // list.
    if (!member.IsPlayer()) member = bots_[next++];
  }
  // Starting from insertion order each time, together with the stable sort, keeps bots on equal
  // scores in the same relative order.
  sorted_ = bots_;
  if (player != nullptr) sorted_.push_back(*player);
  std::stable_sort(sorted_.begin(), sorted_.end(), RatingScoreComparer{});
  if (player != nullptr && observer_ != nullptr) {
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
      if (sorted_[i].IsPlayer()) {
        // Sends the 0-based rank on every real sort, even an unchanged one; cached reads send
        // nothing.
        observer_->NotifyPlayerRankChanged(static_cast<std::int32_t>(i));
        break;
      }
    }
  }
  return sorted_;
}

// Uses the score in the given record, not the stored one. The search returns the first row that
// does not rank ahead of it: among scores 50, 40, 40, 30 held by bots, a member with 40 gets
// position 1. It must use the comparer of the sort, or the binary search would be meaningless.
std::int32_t LeagueDynamicData::GetPredictedPositionForData(const RatingMemberComplexData& member) {
  const auto& sorted = UpdateMembersPositionInternal();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), member, RatingScoreComparer{});
  return static_cast<std::int32_t>(it - sorted.begin());
}

std::vector<std::pair<RatingMemberComplexData, std::int32_t>> LeagueDynamicData::GetPlayersAround(
    std::int32_t target, std::int32_t count) {
  const auto& sorted = UpdateMembersPositionInternal();
  const auto n = static_cast<std::int32_t>(sorted.size());
  std::vector<std::pair<RatingMemberComplexData, std::int32_t>> rows;
  std::int32_t start = 0;
  std::int32_t end = n;
  if (count < n) {
    // Puts count / 2 rows above the target, then slides the window back inside the table. With 200
    // rows and a count of 7, target 100 gives ranks 97 to 103, target 1 gives 0 to 6 and target
    // 198 gives 193 to 199.
    start = target - count / 2;
    if (start < 0) {
      start = 0;
    } else if (target + (count - count / 2) >= n) {
      start = n - count;
    }
    // A negative count is treated as zero, which gives no rows.
    end = std::min(n, start + std::max(count, 0));
  }
  for (std::int32_t i = std::max(start, 0); i < end; ++i) rows.emplace_back(sorted[i], i);
  return rows;
}

std::vector<ParticipantInfo> LeagueDynamicData::GetActualParticipantsInfo() {
  const auto& sorted = UpdateMembersPositionInternal();
  std::vector<ParticipantInfo> infos;
  infos.reserve(sorted.size());
  // Rows are copied, so the result stays as it is when a later sort changes the table.
  for (std::size_t i = 0; i < sorted.size(); ++i) infos.push_back({static_cast<std::int32_t>(i), sorted[i]});
  return infos;
}

}  // namespace BW::Rating
