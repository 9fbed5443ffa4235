#pragma once
// The league's value records: a member's standing and profile, one row of a league, a finished
// week's outcome, the league ids and constants, and the three records stored as JSON (the week,
// the snapshot around the player, the unseen results). The week record's loader repairs what it
// can (a league id outside the six, a day array of the wrong length, negative or oversized
// numbers) and lists each repair in `repairs` for the model to report; it never refuses the record.

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/time/DateTime.h"
#include "rating/LeagueChangeStatus.h"

namespace BW::Core {
class ISaveService;
}

namespace BW::Rating {

struct LeagueIds {
  static constexpr std::int32_t NOT_EXISTS_LEAGUE_ID = -1;
  static constexpr std::int32_t SAPPHIRE = 0;
  static constexpr std::int32_t AMETHYST = 1;
  static constexpr std::int32_t PURPLE = 2;
  static constexpr std::int32_t CORAL = 3;
  static constexpr std::int32_t JADE = 4;
  static constexpr std::int32_t DIAMOND = 5;
  static constexpr std::int32_t FirstLeague = SAPPHIRE;
  static constexpr std::int32_t TopLeague = DIAMOND;
  static constexpr std::int32_t Count = 6;

  static std::vector<std::int32_t> GetAll();
  static std::vector<std::int32_t> GetNextLeagueIds(std::int32_t current);
  static std::int32_t GetNextLeagueOrTop(std::int32_t id) { return id < TopLeague ? id + 1 : TopLeague; }
  static std::int32_t GetPreviousLeagueOrFirst(std::int32_t id) { return id <= 0 ? 0 : id - 1; }
  static bool IsKnown(std::int32_t id) { return id >= FirstLeague && id <= TopLeague; }
};

struct Constants {
  static constexpr std::int32_t RATING_PLAYER_COMPLETED_LEVELS_LENGHT = 8;
  static constexpr std::int32_t RATING_RESULT_MAX_ITEMS_ON_RESULT_SCREEN = 4;
  static constexpr const char* SLOWEST_BOT_LOG_LABEL = "SlowestBot";
  static constexpr const char* FASTEST_BOT_LOG_LABEL = "FastestBot";
};

struct RatingProgressModel {
  std::int32_t PlayerId = 0;
  std::int32_t Score = 0;
  std::int32_t LeagueId = 0;

  bool operator==(const RatingProgressModel&) const = default;
  // League, then score; the id is not compared.
  int CompareTo(const RatingProgressModel& other) const;
  std::string ToString() const;
};

struct ProfileData {
  static constexpr std::int32_t PLAYER_ID = 0;
  std::int32_t ID = 0;
  std::int32_t IconId = 0;
  std::string Name;

  bool IsPlayer() const { return ID == PLAYER_ID; }
  bool operator==(const ProfileData&) const = default;
  int CompareTo(const ProfileData& other) const;
  std::string ToString() const;
};

struct RatingMemberComplexData {
  RatingMemberComplexData() = default;
  RatingMemberComplexData(ProfileData profile, RatingProgressModel progress)
      : Progress(progress), Profile(std::move(profile)) {}

  RatingProgressModel Progress;
  ProfileData Profile;

  std::int32_t Id() const { return Profile.ID; }
  bool IsPlayer() const { return Profile.IsPlayer(); }
  bool operator==(const RatingMemberComplexData&) const = default;
  int CompareTo(const RatingMemberComplexData& other) const;
  std::string ToString() const;
};

struct LeagueResults {
  std::int32_t CompletedLeague = 0;
  std::int32_t Place = 0;
  std::int32_t NextLeague = 0;
  bool NextLeagueFirstTime = false;

  LeagueChangeStatus Status() const;
  bool operator==(const LeagueResults&) const = default;
};

// "RATING_DATA": the current week.
struct BotRatingSaveModel {
  std::int32_t PlayerLeagueId = 0;
  engine::DateTime LeagueEndDate;
  std::int32_t LeagueBotsSeed = 0;
  std::vector<std::int32_t> PlayerLevelsPerDayData;
  std::int64_t UserJoinLeagues = 0;
  std::map<std::int32_t, std::int32_t> JoinLeaguesCount;
  std::int32_t PlayerScore = 0;
  // What the loader had to change, one message each, and whether the end date was unreadable (the
  // model then ends the week at the next Monday); never stored.
  std::vector<std::string> repairs;
  bool endDateUnreadable = false;

  // Only the league, the end, the seed and the join date count: an all-zero record is an empty store.
  bool operator==(const BotRatingSaveModel& other) const {
    return PlayerLeagueId == other.PlayerLeagueId && LeagueEndDate == other.LeagueEndDate &&
           LeagueBotsSeed == other.LeagueBotsSeed && UserJoinLeagues == other.UserJoinLeagues;
  }
};

struct AroundPlayerSaveModel {
  std::int32_t Id = 0;
  std::int32_t Score = 0;
  std::int32_t Rank = 0;
  std::int32_t IconId = 0;
  std::string Name;
  std::int32_t LeagueId = 0;
  bool IsPlayer() const { return Id == ProfileData::PLAYER_ID; }
  bool operator==(const AroundPlayerSaveModel&) const = default;
};

// "RATING_LAST_PROGRESS_DATA": the finished week around the player.
struct LastRatingProgressSaveModel {
  std::int32_t LeagueId = 0;
  std::vector<AroundPlayerSaveModel> AroundPlayers;
  bool operator==(const LastRatingProgressSaveModel&) const = default;
};

void to_json(nlohmann::json& json, const BotRatingSaveModel& value);
void from_json(const nlohmann::json& json, BotRatingSaveModel& value);
void to_json(nlohmann::json& json, const AroundPlayerSaveModel& value);
void from_json(const nlohmann::json& json, AroundPlayerSaveModel& value);
void to_json(nlohmann::json& json, const LastRatingProgressSaveModel& value);
void from_json(const nlohmann::json& json, LastRatingProgressSaveModel& value);
void to_json(nlohmann::json& json, const LeagueResults& value);
void from_json(const nlohmann::json& json, LeagueResults& value);

// The snapshot of the finished week's rows around the player.
class LastRatingProgressPersistence {
 public:
  explicit LastRatingProgressPersistence(Core::ISaveService& save) : save_(save) {}
  // Pairs of (member, 0-based rank) in table order.
  void SaveLastRatingProgress(const std::vector<std::pair<RatingMemberComplexData, std::int32_t>>& aroundPlayers,
                              std::int32_t leagueId);
  LastRatingProgressSaveModel LoadLastRatingProgress() const;

 private:
  Core::ISaveService& save_;
};

// a + b without wrapping: held at the int32 limits.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace BW::Rating
