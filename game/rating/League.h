#pragma once
// One league table: the player (in the player's league only) and the week's bots, sorted by score.
// A sort recomputes every bot score, so it is throttled to once a second of the system clock unless
// a member changed or a sort is forced; readers in between get the cached table. Also the static
// data of the six leagues (thresholds, share shown on promotion, style, display name), read from
// assets/settings/rating_leagues.json.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reactive/ObservableValue.h"
#include "engine/time/TimeSpan.h"
#include "rating/PlayerRatingObserver.h"
#include "rating/RatingRecords.h"

namespace BW::Rating {

struct LeagueThresholds {
  std::int32_t LastPromotePlace = 60;
  std::int32_t FirstDemotePlace = 141;
};

// Colours as "#RRGGBB[AA]" texts, gradients as lists of them, pictures by sprite name; the views
// apply them.
struct LeagueStyle {
  std::string Name;
  std::string PrimaryColor;
  std::string HeaderOutlineColor;
  std::vector<std::string> HeaderGradient;
  std::vector<std::string> BackgroundGradient;
  std::vector<std::string> ResultsGradient;
  std::string TimerBackgroundColor;
  std::string TimerTextColor;
  std::string PlayerFillColor;
  std::string PlayerGlowColor;
  std::string Icon;
  std::string FillSprite;
  std::string TapeSprite;
  std::string HudIcon;
};

struct RatingStyleSettings {
  std::vector<LeagueStyle> Styles;
  // Styles[id]; Styles[0] with a warning for an id past the end (a default style when empty).
  LeagueStyle GetLeagueStyle(std::int32_t leagueId) const;
};

struct RatingLeagueStaticDataSettings {
  LeagueThresholds Thresholds;
  RatingStyleSettings StyleSettings;
  // Reads {"Thresholds":{...},"Styles":[...]}; bad members are reported naming `source`.
  static RatingLeagueStaticDataSettings FromJson(const nlohmann::json& json, const std::string& source);
};

struct LeagueStaticData {
  std::int32_t Id = 0;
  LeagueThresholds Thresholds;
  float PlayerJoinsPercentOfLeague = 0;
  LeagueStyle Style;
  // Key of table "rating".
  std::string Name;
  bool IsPromotePlace(std::int32_t place) const { return Thresholds.LastPromotePlace >= place; }
  bool IsDemotePlace(std::int32_t place) const { return place >= Thresholds.FirstDemotePlace; }
};

class LeaguesStaticDataProvider {
 public:
  explicit LeaguesStaticDataProvider(RatingLeagueStaticDataSettings settings) : settings_(std::move(settings)) {}
  LeagueStaticData GetData(std::int32_t leagueId) const;
  static float GetPlayerJoinsPercentOfLeague(std::int32_t leagueId);
  // Throws std::out_of_range naming "leagueId" outside 0..5.
  static std::string GetLeagueName(std::int32_t leagueId);
  LeagueThresholds GetLeagueThresholds(std::int32_t leagueId) const;

 private:
  RatingLeagueStaticDataSettings settings_;
};

// Higher score first; on a tie the player before a bot. Bots on equal scores keep their order
// (the sort is stable), so rows do not flicker between sorts.
struct RatingScoreComparer {
  bool operator()(const RatingMemberComplexData& x, const RatingMemberComplexData& y) const {
    if (x.Progress.Score != y.Progress.Score) return x.Progress.Score > y.Progress.Score;
    return x.IsPlayer() && !y.IsPlayer();
  }
};

struct ParticipantInfo {
  std::int32_t PositionIndex = 0;
  RatingMemberComplexData MemberRawData;
  std::int32_t Position() const { return PositionIndex + 1; }
};

class ILeagueDynamicDataRead {
 public:
  virtual ~ILeagueDynamicDataRead() = default;
  std::int32_t Id() const { return StaticData().Id; }
  virtual const LeagueStaticData& StaticData() const = 0;
  virtual const engine::IReadOnlyObservableValue<std::int32_t>& JoinsCount() const = 0;
  virtual const engine::IReadOnlyObservableValue<engine::TimeSpan>& RemainingTime() const = 0;
  // The throttled sort; the table stays valid until the next change of the league.
  virtual const std::vector<RatingMemberComplexData>& UpdateMembersPosition() = 0;
  // (member, 0-based rank) pairs of `count` rows around `targetPosition`.
  virtual std::vector<std::pair<RatingMemberComplexData, std::int32_t>> GetPlayersAround(std::int32_t targetPosition,
                                                                                         std::int32_t count) = 0;
  // The 0-based position the member has, or would have, in the sorted table.
  virtual std::int32_t GetPredictedPositionForData(const RatingMemberComplexData& member) = 0;
  // Throws std::out_of_range for an id that is not in the league.
  virtual const RatingMemberComplexData& GetMemberById(std::int32_t id) const = 0;
  virtual std::vector<ParticipantInfo> GetActualParticipantsInfo() = 0;
};

class LeagueDynamicData final : public ILeagueDynamicDataRead {
 public:
  // Recomputes the bots' scores in place.
  using ProgressUpdater = std::function<void(std::vector<RatingMemberComplexData>&)>;
  // Seconds of the system clock, for the throttle.
  using SystemClock = std::function<double()>;

  LeagueDynamicData(LeagueStaticData staticData, engine::TimeSpan remaining, ProgressUpdater updater,
                    PlayerRatingObserver* observer, const engine::IReadOnlyObservableValue<std::int32_t>* joinsCount,
                    SystemClock clock);

  const LeagueStaticData& StaticData() const override { return static_; }
  const engine::IReadOnlyObservableValue<std::int32_t>& JoinsCount() const override { return *joins_; }
  const engine::IReadOnlyObservableValue<engine::TimeSpan>& RemainingTime() const override { return remaining_; }
  const std::vector<RatingMemberComplexData>& UpdateMembersPosition() override { return UpdateMembersPositionInternal(); }
  std::vector<std::pair<RatingMemberComplexData, std::int32_t>> GetPlayersAround(std::int32_t targetPosition,
                                                                                 std::int32_t count) override;
  std::int32_t GetPredictedPositionForData(const RatingMemberComplexData& member) override;
  const RatingMemberComplexData& GetMemberById(std::int32_t id) const override;
  std::vector<ParticipantInfo> GetActualParticipantsInfo() override;

  // Throws std::logic_error for an id already present.
  void AddMember(const RatingMemberComplexData& member);
  void RemoveMember(const RatingMemberComplexData& member);
  void SetScore(std::int32_t id, std::int32_t score);
  void UpdateComplexData(std::int32_t id, const RatingMemberComplexData& member);
  void SetEndingTime(engine::TimeSpan span) { remaining_.SetValue(span); }
  void SetForceUpdatePositions() { forceUpdate_ = true; }
  void SetLeaguesUpdateRanksConditionActive(bool active) { conditionEnabled_ = active; }
  const std::vector<RatingMemberComplexData>& UpdateMembersPositionInternal();
  bool HasMember(std::int32_t id) const { return index_.count(id) != 0; }
  // How many real sorts ran (each recomputes every bot).
  std::int64_t SortCount() const { return sortCount_; }

 private:
  RatingMemberComplexData& Find(std::int32_t id);

  LeagueStaticData static_;
  engine::ObservableValue<engine::TimeSpan> remaining_;
  ProgressUpdater updater_;
  PlayerRatingObserver* observer_;
  const engine::IReadOnlyObservableValue<std::int32_t>* joins_;
  SystemClock clock_;
  std::vector<RatingMemberComplexData> members_;  // insertion order: the player first, then the bots
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::vector<RatingMemberComplexData> sorted_;
  std::vector<RatingMemberComplexData> bots_;
  bool memberDataChanged_ = false;
  bool forceUpdate_ = false;
  bool conditionEnabled_ = false;
  bool sortedOnce_ = false;
  double lastTimeUpdated_ = 0;
  std::int64_t sortCount_ = 0;
};

}  // namespace BW::Rating
