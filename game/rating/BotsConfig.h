#pragma once
// The bots of the week: their configuration (one entry of assets/settings/rating_bots.json, picked
// by the remote "rating_bots_config_id"), the estimation input, the shared score formulas and the
// three estimators. Scores are never stored: every sort computes them afresh from the week's seed,
// the clock and the player's day counts, with a generator made anew each time, so identical inputs
// give identical tables.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/random/SeededRandom.h"
#include "engine/time/DateTime.h"
#include "rating/RatingRecords.h"

namespace BW::Rating {

enum class ProgressEstimatorType : std::int32_t { Linear = 0, WithNoise = 1, HyperbolicWithLinearEnding = 2 };

struct BotsConfig {
  std::vector<std::int32_t> MinLevelsForDay;
  std::int32_t AdditionalFirstBotScoresForFirstLaunch = 0;
  float MaxAdsStars = 0;
  float FastestBotAvgStars = 0;
  float SlowestBotAvgStars = 0;
  std::int32_t DayPerWeek = 7;
  float HoursInADay = 24;
  float EndThresholdHours = 24;
  std::int32_t BotsCount = 199;
  ProgressEstimatorType EstimatorType = ProgressEstimatorType::HyperbolicWithLinearEnding;
  float NoiseFactor = 0.05f;
  double HyperbolicBotsPercent = 73;
  double BaseNumber = 1.017;
  bool BotIncreaseScoresOnlyFromAppInstallDay = true;

  // MinLevelsForDay[leagueId]; entry 0 (or 0 when empty) with an error for an id past the end.
  std::int32_t GetMinLevelsForDayByLeague(std::int32_t leagueId) const;
  std::string ToString() const;
};

// The configurations the remote id picks from.
class BotsConfigSettings {
 public:
  explicit BotsConfigSettings(std::vector<BotsConfig> configs);
  // Reads {"configs":[...]}; every bad member is reported naming `source`, the entry and the
  // member, and replaced by its default. No entry at all gives one default configuration.
  static BotsConfigSettings FromJson(const nlohmann::json& json, const std::string& source);
  // configs[id]; entry 0 with an error for any other id.
  const BotsConfig& Get(std::int32_t configId) const;
  std::size_t Count() const { return configs_.size(); }

 private:
  std::vector<BotsConfig> configs_;
};

struct EstimationModel {
  BotsConfig Config;
  std::vector<std::int32_t> PlayersCompletedLevels;
  std::int32_t DayIndex = 0;
  engine::DateTime NowDate;
  bool IsLessHoursUntilEnd = false;
  std::int32_t PossibleDayStartIndex = 0;
  bool FirstLaunch = false;
  std::int32_t BotsSeed = 0;
  std::int32_t LeagueId = 0;
  static constexpr std::int32_t MaxDayIndex = 6;
};

struct EstimatorsMath {
  // Halves away from zero, held to the int32 range.
  static std::int32_t Nearest(double x);
  static std::int32_t GetBaseScore(std::int32_t levels, float avgStars, float maxAdsStars);
  static float GetHourRatio(const engine::DateTime& now, float hoursInADay);
  static double CalculateNoise(std::int32_t fastest, std::int32_t slowest, float noiseFactor, engine::SeededRandom& random);
  static std::int32_t CalcBotScoreByNoise(float ratio, std::int32_t fastest, std::int32_t slowest, float noiseFactor,
                                          engine::SeededRandom& random);
  // The model bot's score over the days played so far (the fastest when `fastest`). `random` is
  // drawn from only for the fastest bot of the noisy estimators.
  static std::int32_t ModelBotScore(const EstimationModel& model, bool fastest, engine::SeededRandom* random);
};

// Writes a fresh score into every bot of the list (all members must be bots), in place.
class BotsProgressEstimatorsHolder {
 public:
  void UpdateBotProgress(std::vector<RatingMemberComplexData>& bots, const EstimationModel& model) const;
};

}  // namespace BW::Rating
