/*
 * Orders league members, derives a finished week's status and moves the league records to and from
 * JSON. Reading follows two policies: the week record goes number by number through ReadRepaired,
 * which holds each one to its range and notes the change, while the snapshot and results go
 * through engine::ReadMember with no range repair. The snapshot class at the end flattens member
 * and profile pairs into rows and hands them to the save service, which reaches the JSON functions
 * here. Member names written by a to_json are the ones its from_json looks up, so the two have to
 * change together.
 */
#include "rating/RatingRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/ISaveService.h"
#include "core/SaveKeys.h"
#include "engine/json/Json.h"

namespace BW::Rating {

namespace {

// Reduces a difference to -1, 0 or 1, so callers can pass a 64-bit difference without narrowing it
// to int.
int Sign(std::int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A stored number held to [lo, hi]; a missing, non-numeric or out-of-range value is reported.
std::int64_t ReadRepaired(const nlohmann::json& json, const char* member, std::int64_t lo, std::int64_t hi,
                          std::vector<std::string>& repairs) {
  auto it = json.find(member);
  // A null member is treated like an absent one. The 0 is clamped as well, so the result stays
  // inside [lo, hi] even for a range that excludes 0.
  if (it == json.end() || it->is_null()) {
    repairs.push_back(std::string("member '") + member + "' is missing; 0 is used");
    return std::clamp<std::int64_t>(0, lo, hi);
  }
  std::int64_t value = 0;
  // The unsigned case comes first because is_number_integer is also true for unsigned values, and
  // a large one would turn negative if read as int64.
  if (it->is_number_integer() && it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    // An oversized value becomes hi + 1, just far enough out for the range check below to report
    // it. For a league id with hi = 5, a stored 9 becomes 6 here and is then held to 5. When hi is
    // already the int64 maximum there is no room for the extra 1.
    value = u > static_cast<std::uint64_t>(hi) ? hi + (hi < std::numeric_limits<std::int64_t>::max() ? 1 : 0)
                                               : static_cast<std::int64_t>(u);
  } else if (it->is_number_integer()) {
    value = it->get<std::int64_t>();
  } else if (it->is_number_float()) {
    const double d = it->get<double>();
    if (!std::isfinite(d)) {
      repairs.push_back(std::string("member '") + member + "' is not a finite number; 0 is used");
      return std::clamp<std::int64_t>(0, lo, hi);
    }
    // Casting a double beyond the int64 range is undefined, so values near the limits are pinned
    // before the cast. Everything else is cut toward zero: 3.7 reads as 3, and no repair is noted
    // if 3 is in range.
    value = d >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                        : (d <= -9.2e18 ? std::numeric_limits<std::int64_t>::min() : static_cast<std::int64_t>(d));
  } else {
    repairs.push_back(std::string("member '") + member + "' is not a number; 0 is used");
    return std::clamp<std::int64_t>(0, lo, hi);
  }
  // The message quotes the stored JSON through dump(), not the intermediate value, so a stored 9
  // is reported as 9 although value holds 6.
  if (value < lo || value > hi) {
    const std::int64_t held = std::clamp(value, lo, hi);
    repairs.push_back(std::string("member '") + member + "' is " + it->dump() + ", outside " + std::to_string(lo) +
                      ".." + std::to_string(hi) + "; " + std::to_string(held) + " is used");
    return held;
  }
  return value;
}

// Both limits are kept as 64-bit values so that std::clamp and the range checks work on the wide
// number before it is narrowed.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

}  // namespace

// Ascending order matters: GetNextLeagueIds keeps this order in its result.
std::vector<std::int32_t> LeagueIds::GetAll() { return {0, 1, 2, 3, 4, 5}; }

// Returns the leagues strictly above current. From 3 it gives 4 and 5, from the top league
// nothing, and from NOT_EXISTS_LEAGUE_ID (-1) all six.
std::vector<std::int32_t> LeagueIds::GetNextLeagueIds(std::int32_t current) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id : GetAll()) {
    if (id > current) ids.push_back(id);
  }
  return ids;
}

int RatingProgressModel::CompareTo(const RatingProgressModel& other) const {
  if (LeagueId != other.LeagueId) return LeagueId < other.LeagueId ? -1 : 1;
  // Widened before subtracting, because two int32 scores of opposite sign can differ by more than
  // an int32 holds.
  return Sign(static_cast<std::int64_t>(Score) - other.Score);
}

std::string RatingProgressModel::ToString() const {
  return "PlayerId: " + std::to_string(PlayerId) + ", Score: " + std::to_string(Score) +
         ", LeagueId: " + std::to_string(LeagueId);
}

// Orders by id, then icon, then name. The result of compare may have any magnitude, so it is
// brought to -1, 0 or 1 like the other branches.
int ProfileData::CompareTo(const ProfileData& other) const {
  if (ID != other.ID) return ID < other.ID ? -1 : 1;
  if (IconId != other.IconId) return IconId < other.IconId ? -1 : 1;
  const int c = Name.compare(other.Name);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string ProfileData::ToString() const {
  return "ID: " + std::to_string(ID) + ", IconId: " + std::to_string(IconId) + ", Name: " + Name;
}

// Standing decides first and the profile only breaks ties. With equal league and score, the player
// (id 0) compares lower than a bot with a positive id.
int RatingMemberComplexData::CompareTo(const RatingMemberComplexData& other) const {
  const int c = Progress.CompareTo(other.Progress);
  return c != 0 ? c : Profile.CompareTo(other.Profile);
}

std::string RatingMemberComplexData::ToString() const {
  return "Id: " + std::to_string(Id()) + ", RatingMemberModel: " + Progress.ToString() +
         ", ProfileData: " + Profile.ToString();
}

// Compares league ids only; the place plays no part. From 4 to 5 is a promotion, from 3 to 2 a
// demotion, and a player who stays in the top or first league holds.
LeagueChangeStatus LeagueResults::Status() const {
  if (NextLeague == CompletedLeague) return LeagueChangeStatus::Hold;
  return NextLeague < CompletedLeague ? LeagueChangeStatus::Demote : LeagueChangeStatus::Promote;
}

// The loader's notes, repairs and endDateUnreadable, are left out, so saving a repaired record
// stores the held values without their messages.
void to_json(nlohmann::json& json, const BotRatingSaveModel& value) {
  json = nlohmann::json::object();
  json["PlayerLeagueId"] = value.PlayerLeagueId;
  json["LeagueEndDate"] = value.LeagueEndDate.ToIsoString();
  json["LeagueBotsSeed"] = value.LeagueBotsSeed;
  json["PlayerLevelsPerDayData"] = value.PlayerLevelsPerDayData;
  json["UserJoinLeagues"] = value.UserJoinLeagues;
  // Written as an object with the league ids as text keys, such as {"0":1,"3":2}, which is the
  // shape from_json expects.
  json["JoinLeaguesCount"] = engine::IntMapToJson(value.JoinLeaguesCount);
  json["PlayerScore"] = value.PlayerScore;
}

// Fills the record member by member so that one bad member does not cost the others. Only a value
// that is not an object at all throws here. Messages are appended to whatever repairs already
// holds, so a load should start from a fresh record.
void from_json(const nlohmann::json& json, BotRatingSaveModel& value) {
  if (!json.is_object()) throw std::invalid_argument("the week record is not an object");
  auto& repairs = value.repairs;
  value.PlayerLeagueId =
      static_cast<std::int32_t>(ReadRepaired(json, "PlayerLeagueId", LeagueIds::FirstLeague, LeagueIds::TopLeague, repairs));
  value.PlayerScore = static_cast<std::int32_t>(ReadRepaired(json, "PlayerScore", 0, kInt32Max, repairs));
  value.LeagueBotsSeed = static_cast<std::int32_t>(ReadRepaired(json, "LeagueBotsSeed", kInt32Min, kInt32Max, repairs));
  // The full int64 range is allowed because the stored date is a binary form whose top bit marks
  // local time, which makes valid values negative.
  value.UserJoinLeagues = ReadRepaired(json, "UserJoinLeagues", std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(), repairs);
  value.LeagueEndDate = {};
  auto end = json.find("LeagueEndDate");
  if (end != json.end() && end->is_string()) {
    if (auto parsed = engine::DateTime::ParseIso(end->get<std::string>())) {
      // The stored text carries its offset, so the moment survives a zone change; it is brought to
      // local time because the week is kept in local dates.
      value.LeagueEndDate = parsed->ToLocalTime();
    } else {
      repairs.push_back("member 'LeagueEndDate' is not a date-time: " + end->dump());
      // The flag separates an unreadable date from a real one, since LeagueEndDate itself just
      // stays at its default value.
      value.endDateUnreadable = true;
    }
  } else {
    repairs.push_back("member 'LeagueEndDate' is missing");
    value.endDateUnreadable = true;
  }
  value.PlayerLevelsPerDayData.clear();
  auto days = json.find("PlayerLevelsPerDayData");
  if (days != json.end() && days->is_array()) {
    for (std::size_t i = 0; i < days->size(); ++i) {
      // ReadRepaired looks a number up by member name, so each array entry is wrapped in a small
      // object under "v".
      const nlohmann::json one = {{"v", (*days)[i]}};
      std::vector<std::string> dayRepairs;
      value.PlayerLevelsPerDayData.push_back(static_cast<std::int32_t>(ReadRepaired(one, "v", 0, kInt32Max, dayRepairs)));
      for (const auto& r : dayRepairs) {
        // Cuts the "member 'v' " prefix off the message and puts the array position in its place,
        // giving for example "PlayerLevelsPerDayData[0]: is -1, outside 0..2147483647; 0 is used".
        repairs.push_back("PlayerLevelsPerDayData[" + std::to_string(i) + "]: " + r.substr(r.find("' ") + 2));
      }
    }
    if (value.PlayerLevelsPerDayData.size() != Constants::RATING_PLAYER_COMPLETED_LEVELS_LENGHT) {
      repairs.push_back("member 'PlayerLevelsPerDayData' has " + std::to_string(value.PlayerLevelsPerDayData.size()) +
                        " entries instead of 8; it is cut or padded with 0");
      // Extra days are dropped from the end and missing ones become 0, so [4,5] turns into
      // [4,5,0,0,0,0,0,0]. An absent or null array skips this and stays empty, with no repair
      // noted.
      value.PlayerLevelsPerDayData.resize(Constants::RATING_PLAYER_COMPLETED_LEVELS_LENGHT, 0);
    }
  } else if (days != json.end() && !days->is_null()) {
    repairs.push_back("member 'PlayerLevelsPerDayData' is not an array; a new one is used");
  }
  value.JoinLeaguesCount.clear();
  auto joins = json.find("JoinLeaguesCount");
  if (joins != json.end() && joins->is_object()) {
    for (const auto& [key, count] : joins->items()) {
      std::int32_t id = 0;
      try {
        std::size_t used = 0;
        id = std::stoi(key, &used);
        // stoi stops at the first character that is not a digit, so "3x" would pass as 3 without
        // this check. Its own exceptions for text or overflow land in the same catch, and only
        // that key is skipped.
        if (used != key.size()) throw std::invalid_argument(key);
      } catch (const std::exception&) {
        repairs.push_back("JoinLeaguesCount key '" + key + "' is not a league id; skipped");
        continue;
      }
      const nlohmann::json one = {{"v", count}};
      std::vector<std::string> joinRepairs;
      value.JoinLeaguesCount[id] = static_cast<std::int32_t>(ReadRepaired(one, "v", 0, kInt32Max, joinRepairs));
      for (const auto& r : joinRepairs) repairs.push_back("JoinLeaguesCount[" + key + "]: " + r.substr(r.find("' ") + 2));
    }
  }
}

void to_json(nlohmann::json& json, const AroundPlayerSaveModel& value) {
  // IsPlayer is derived from the id and written for the reader of the JSON; from_json ignores it.
  json = {{"Id", value.Id},         {"Score", value.Score}, {"Rank", value.Rank},        {"IconId", value.IconId},
          {"Name", value.Name},     {"LeagueId", value.LeagueId}, {"IsPlayer", value.IsPlayer()}};
}

void from_json(const nlohmann::json& json, AroundPlayerSaveModel& value) {
  engine::ReadMember(json, "Id", value.Id);
  engine::ReadMember(json, "Score", value.Score);
  engine::ReadMember(json, "Rank", value.Rank);
  engine::ReadMember(json, "IconId", value.IconId);
  engine::ReadMember(json, "Name", value.Name);
  engine::ReadMember(json, "LeagueId", value.LeagueId);
}

void to_json(nlohmann::json& json, const LastRatingProgressSaveModel& value) {
  json = {{"LeagueId", value.LeagueId}, {"AroundPlayers", value.AroundPlayers}};
}

void from_json(const nlohmann::json& json, LastRatingProgressSaveModel& value) {
  engine::ReadMember(json, "LeagueId", value.LeagueId);
  value.AroundPlayers.clear();
  const nlohmann::json& rows = engine::RecordMember(json, "AroundPlayers");
  // Unlike the week record, a snapshot with a wrong shape is refused by throwing.
  if (!rows.is_array()) throw std::invalid_argument("member 'AroundPlayers' must be an array");
  for (const auto& row : rows) value.AroundPlayers.push_back(row.get<AroundPlayerSaveModel>());
}

// Status is stored as its number but never read back, because Status() works it out again from the
// two leagues.
void to_json(nlohmann::json& json, const LeagueResults& value) {
  json = {{"CompletedLeague", value.CompletedLeague},
          {"Place", value.Place},
          {"NextLeague", value.NextLeague},
          {"NextLeagueFirstTime", value.NextLeagueFirstTime},
          {"Status", static_cast<std::int32_t>(value.Status())}};
}

void from_json(const nlohmann::json& json, LeagueResults& value) {
  engine::ReadMember(json, "CompletedLeague", value.CompletedLeague);
  engine::ReadMember(json, "Place", value.Place);
  engine::ReadMember(json, "NextLeague", value.NextLeague);
  engine::ReadMember(json, "NextLeagueFirstTime", value.NextLeagueFirstTime);
}

void LastRatingProgressPersistence::SaveLastRatingProgress(
    const std::vector<std::pair<RatingMemberComplexData, std::int32_t>>& aroundPlayers, std::int32_t leagueId) {
  LastRatingProgressSaveModel model;
  model.LeagueId = leagueId;
  for (const auto& [member, rank] : aroundPlayers) {
    // Positional initialisation: the order has to follow the fields of AroundPlayerSaveModel (Id,
    // Score, Rank, IconId, Name, LeagueId), and several of them share a type, so a swap would
    // still compile.
    model.AroundPlayers.push_back({member.Profile.ID, member.Progress.Score, rank, member.Profile.IconId,
                                   member.Profile.Name, member.Progress.LeagueId});
  }
  save_.SaveJson(Core::RatingSaveKeys::RATING_LAST_PROGRESS_DATA, model);
}

LastRatingProgressSaveModel LastRatingProgressPersistence::LoadLastRatingProgress() const {
  return save_.LoadJson<LastRatingProgressSaveModel>(Core::RatingSaveKeys::RATING_LAST_PROGRESS_DATA);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // The sum is taken in 64 bits, where two int32 values cannot overflow, and then held: 2147483647
  // + 1 stays 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp(sum, kInt32Min, kInt32Max));
}

}  // namespace BW::Rating
