/*
 * Reads the bots' tuning from JSON and works out what each bot of a league has scored at a given
 * moment of the week. FromJson replaces unusable values and reports them, so the arithmetic
 * further down can divide and take powers without checks of its own. UpdateBotProgress gets the
 * scores of the fastest and the slowest bot from ModelBotScore and spreads the others between them
 * along the configured curve. Randomness comes from one generator seeded by the model, so equal
 * input gives equal scores as long as the number and order of draws stay the same.
 */
#include "rating/BotsConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Utilities::AppLogCategory;
using Utilities::DevLog;

// An unknown league is logged and treated as league 0, or as 0 levels if the list is empty, so
// scoring goes on.
std::int32_t BotsConfig::GetMinLevelsForDayByLeague(std::int32_t leagueId) const {
  if (leagueId >= 0 && static_cast<std::size_t>(leagueId) < MinLevelsForDay.size()) return MinLevelsForDay[leagueId];
  DevLog::Error(AppLogCategory::Rating, "Not found bots config for leagueId: " + std::to_string(leagueId));
  return MinLevelsForDay.empty() ? 0 : MinLevelsForDay[0];
}

std::string BotsConfig::ToString() const {
  std::ostringstream out;
  out << "MinLevelsForDay: [";
  for (std::size_t i = 0; i < MinLevelsForDay.size(); ++i) out << (i ? ", " : "") << MinLevelsForDay[i];
  out << "], AdditionalFirstBotScoresForFirstLaunch: " << AdditionalFirstBotScoresForFirstLaunch
      << ", MaxAdsStars: " << MaxAdsStars << ", FastestBotAvgStars: " << FastestBotAvgStars
      << ", SlowestBotAvgStars: " << SlowestBotAvgStars << ", DayPerWeek: " << DayPerWeek
      << ", HoursInADay: " << HoursInADay << ", EndThresholdHours: " << EndThresholdHours
      << ", BotsCount: " << BotsCount << ", ProgressEstimatorType: " << static_cast<int>(EstimatorType)
      << ", NoiseFactor: " << NoiseFactor << ", HyperbolicBotsPercent: " << HyperbolicBotsPercent
      << ", BaseNumber: " << BaseNumber
      << ", BotIncreaseScoresOnlyFromAppInstallDay: " << (BotIncreaseScoresOnlyFromAppInstallDay ? "True" : "False");
  return out.str();
}

BotsConfigSettings::BotsConfigSettings(std::vector<BotsConfig> configs) : configs_(std::move(configs)) {
  // Keeps at least one config in the list, which Get relies on when it falls back to index 0.
  if (configs_.empty()) configs_.emplace_back();
}

BotsConfigSettings BotsConfigSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader root(json, source);
  std::vector<BotsConfig> configs;
  for (engine::JsonReader& entry : root.Objects("configs")) {
    BotsConfig c;
    c.MinLevelsForDay = entry.IntArray("MinLevelsForDay");
    if (c.MinLevelsForDay.size() != static_cast<std::size_t>(LeagueIds::Count)) {
      entry.Fail("MinLevelsForDay", "must list one count per league (6), has " + std::to_string(c.MinLevelsForDay.size()));
      // A short list is filled up with its last count and a long one is cut: [3, 5] becomes [3, 5,
      // 5, 5, 5, 5]. An empty list becomes six zeros.
      c.MinLevelsForDay.resize(LeagueIds::Count, c.MinLevelsForDay.empty() ? 0 : c.MinLevelsForDay.back());
    }
    for (auto& levels : c.MinLevelsForDay) {
      if (levels < 0) {
        entry.Fail("MinLevelsForDay", "holds a negative count; 0 is used");
        levels = 0;
      }
    }
    c.AdditionalFirstBotScoresForFirstLaunch = std::max(0, entry.IntOr("AdditionalFirstBotScoresForFirstLaunch", 0));
    c.MaxAdsStars = entry.Float("MaxAdsStars");
    c.FastestBotAvgStars = entry.Float("FastestBotAvgStars");
    c.SlowestBotAvgStars = entry.Float("SlowestBotAvgStars");
    // The pairs carry pointers into c, so a replacement made in the loop lands in the config
    // itself.
    for (auto [name, value] : {std::pair{"MaxAdsStars", &c.MaxAdsStars}, std::pair{"FastestBotAvgStars", &c.FastestBotAvgStars},
                               std::pair{"SlowestBotAvgStars", &c.SlowestBotAvgStars}}) {
      if (!(std::isfinite(*value) && *value > 0)) {
        entry.Fail(name, "must be a number above 0; 1 is used");
        *value = 1;
      }
    }
    c.DayPerWeek = entry.IntOr("DayPerWeek", 7);
    if (c.DayPerWeek < 1 || c.DayPerWeek > 7) {
      entry.Fail("DayPerWeek", "must lie in 1..7, is " + std::to_string(c.DayPerWeek) + "; 7 is used");
      c.DayPerWeek = 7;
    }
    c.HoursInADay = entry.FloatOr("HoursInADay", 24);
    // GetHourRatio divides by this value, so zero must not get through.
    if (!(std::isfinite(c.HoursInADay) && c.HoursInADay > 0)) {
      entry.Fail("HoursInADay", "must be above 0; 24 is used");
      c.HoursInADay = 24;
    }
    c.EndThresholdHours = entry.FloatOr("EndThresholdHours", 24);
    c.BotsCount = entry.IntOr("BotsCount", 199);
    // The first and the last bot have fixed roles as fastest and slowest, which takes two of them.
    if (c.BotsCount <= 1) {
      entry.Fail("BotsCount", "must be at least 2, is " + std::to_string(c.BotsCount) + "; 199 is used");
      c.BotsCount = 199;
    }
    const std::int32_t type = entry.IntOr("ProgressEstimatorType", 2);
    // A refused number leaves the member at its default. If it were cast anyway, it would match no
    // case of the switch in UpdateBotProgress and the bots would keep their old scores.
    if (type < 0 || type > 2) {
      entry.Fail("ProgressEstimatorType", "must be 0, 1 or 2; 2 is used");
    } else {
      c.EstimatorType = static_cast<ProgressEstimatorType>(type);
    }
    c.NoiseFactor = entry.FloatOr("NoiseFactor", 0.05f);
    // The upper limit keeps the curved part from being longer than the list of bots.
    c.HyperbolicBotsPercent = std::clamp(entry.DoubleOr("HyperbolicBotsPercent", 73), 0.0, 100.0);
    c.BaseNumber = entry.DoubleOr("BaseNumber", 1.017);
    // The curve divides by powers of this number, so zero has to be excluded.
    if (!(std::isfinite(c.BaseNumber) && c.BaseNumber > 0)) {
      entry.Fail("BaseNumber", "must be above 0; 1.017 is used");
      c.BaseNumber = 1.017;
    }
    c.BotIncreaseScoresOnlyFromAppInstallDay = entry.BoolOr("BotIncreaseScoresOnlyFromAppInstallDay", true);
    configs.push_back(std::move(c));
  }
  root.LogErrors();
  return BotsConfigSettings(std::move(configs));
}

// The id is the config's position in the list. The reference points into this object and is valid
// no longer than it is.
const BotsConfig& BotsConfigSettings::Get(std::int32_t configId) const {
  if (configId >= 0 && static_cast<std::size_t>(configId) < configs_.size()) return configs_[configId];
  DevLog::Error(AppLogCategory::Rating,
                "Bots config with id " + std::to_string(configId) + " not found. Use 0 instead");
  return configs_[0];
}

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3. The limits are tested before the cast
// because converting a double outside the integer's range is undefined; such values end at the
// nearest limit, and NaN gives 0.
std::int32_t EstimatorsMath::Nearest(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::round(x);
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

std::int32_t EstimatorsMath::GetBaseScore(std::int32_t levels, float avgStars, float maxAdsStars) {
  // For 3 levels, 2.5 average stars and a factor of 1.5 the product is 11.25, which gives 11.
  const float product = static_cast<float>(levels) * avgStars * maxAdsStars;
  return Nearest(product);
}

float EstimatorsMath::GetHourRatio(const engine::DateTime& now, float hoursInADay) {
  // An hour counts in full from its first minute: with 24 hours, 00:10 gives 1/24 and 23:00
  // already gives 1.
  return static_cast<float>(now.Hour() + 1) / hoursInADay;
}

double EstimatorsMath::CalculateNoise(std::int32_t fastest, std::int32_t slowest, float noiseFactor,
                                      engine::SeededRandom& random) {
  // The size is drawn first and the sign second. Swapping or skipping a draw would change the
  // scores of all bots that follow. With 100, 20 and a factor of 0.05 the noise stays within 4
  // points either way.
  const double u = random.NextDouble();
  const std::int32_t s = random.Next(0, 2);
  const double noise = u * (static_cast<double>(fastest) - slowest) * noiseFactor;
  return s == 0 ? -noise : noise;
}

namespace {
// Cuts toward zero where Nearest rounds, so 7.9 becomes 7 here and 8 there. Exchanging the two
// would shift scores by a point.
std::int32_t TruncToInt(double x) {
  if (std::isnan(x)) return 0;
  x = std::trunc(x);
  return static_cast<std::int32_t>(std::clamp(x, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                              static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float RatioOf(std::size_t i, std::size_t n) {
  // Runs from 0 for the first bot to 1 for the last; a single bot gets 0 because n - 1 would be a
  // zero divisor.
  return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}
}  // namespace

std::int32_t EstimatorsMath::CalcBotScoreByNoise(float ratio, std::int32_t fastest, std::int32_t slowest,
                                                 float noiseFactor, engine::SeededRandom& random) {
  const float base = static_cast<float>(fastest) +
                     (static_cast<float>(slowest) - static_cast<float>(fastest)) * Clamp01(ratio);
  // Drawn before the early return below, so each call uses up the same number of draws whatever
  // the score.
  const double noise = CalculateNoise(fastest, slowest, noiseFactor, random);
  // Below 2 no positive score fits under the fastest bot, and at 0 the upper bound of the clamp
  // would fall below its lower one.
  if (fastest < 2) return 0;
  // The cap of fastest - 1 keeps these bots behind the leader. With 100, 20 and a ratio of 0.5 the
  // base is 60, and noise of up to 4 gives 56 to 64.
  return std::clamp(TruncToInt(noise + base), 0, fastest - 1);
}

// Adds up the days from Monday to today for the fastest or the slowest bot. The generator may be
// null, and then no daily variation is added.
std::int32_t EstimatorsMath::ModelBotScore(const EstimationModel& model, bool fastest, engine::SeededRandom* random) {
  const BotsConfig& c = model.Config;
  const bool linear = c.EstimatorType == ProgressEstimatorType::Linear;
  const float avg = fastest ? c.FastestBotAvgStars : c.SlowestBotAvgStars;
  const std::int32_t leagueLevels = c.GetMinLevelsForDayByLeague(model.LeagueId);
  std::int64_t sum = 0;
  for (std::int32_t d = 0; d <= model.DayIndex; ++d) {
    // Skipped days add no score and take no draw.
    if (d < model.PossibleDayStartIndex) continue;
    std::int32_t levels = leagueLevels;
    if (linear) {
      // In linear mode a day follows the player's levels of the day before: Tuesday, 1, reads slot
      // 0, and Monday reads slot 7, the Sunday carried over from the previous week. The league's
      // minimum still applies when the player did less.
      const std::size_t slot = d >= 1 ? static_cast<std::size_t>(d - 1) : 7u;
      if (slot < model.PlayersCompletedLevels.size()) levels = std::max(levels, model.PlayersCompletedLevels[slot]);
    }
    std::int64_t dayScore = GetBaseScore(levels, avg, c.MaxAdsStars);
    // One draw for each counted day, taken from the generator that UpdateBotProgress goes on using
    // for the noise.
    if (fastest && !linear && random != nullptr) dayScore += random->Next(-1, 2);
    // Past days count whole, and so does Sunday once IsLessHoursUntilEnd is set. Otherwise today
    // counts by the hour: 24 points at 11:30 of a 24-hour day give 12/24 of them, 12.
    if (d < model.DayIndex || (d == EstimationModel::MaxDayIndex && model.IsLessHoursUntilEnd)) {
      sum += dayScore;
    } else {
      const float part = GetHourRatio(model.NowDate, c.HoursInADay) * static_cast<float>(dayScore);
      sum += Nearest(part);
    }
  }
  // Added once to the sum, not per day, and left out in linear mode and for the slowest bot.
  if (fastest && !linear && model.FirstLaunch) sum += c.AdditionalFirstBotScoresForFirstLaunch;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void BotsProgressEstimatorsHolder::UpdateBotProgress(std::vector<RatingMemberComplexData>& bots,
                                                     const EstimationModel& model) const {
  // All the checks stand before the first write, so a throw leaves every score as it was.
  if (model.PlayersCompletedLevels.size() != static_cast<std::size_t>(Constants::RATING_PLAYER_COMPLETED_LEVELS_LENGHT)) {
    throw std::logic_error("Players completed levels should have 8 elements for each day of the week");
  }
  if (model.DayIndex < 0 || model.DayIndex > EstimationModel::MaxDayIndex) {
    throw std::logic_error("Day index should be in range 0-6");
  }
  for (const auto& bot : bots) {
    if (bot.IsPlayer()) throw std::logic_error("Only bots should be updated");
  }
  const BotsConfig& c = model.Config;
  const std::size_t n = bots.size();
  // The texts are only built when someone listens: a sort runs after every star.
  const bool logging = DevLog::GetLogLevel() <= Utilities::LogLevel::Debug;
  if (logging) {
    DevLog::Debug(AppLogCategory::Rating,
                  "Used bots calculation: " + std::to_string(static_cast<int>(c.EstimatorType)));
  }
  // Starts again from BotsSeed on each call, so sorting repeatedly within the same hour does not
  // reshuffle the bots.
  engine::SeededRandom random(model.BotsSeed);
  const bool noisy = c.EstimatorType != ProgressEstimatorType::Linear;
  // The fastest bot takes its daily draws before the loops below take theirs; moving this call
  // would change the whole table.
  const std::int32_t fastest = EstimatorsMath::ModelBotScore(model, true, noisy ? &random : nullptr);
  const std::int32_t slowest = EstimatorsMath::ModelBotScore(model, false, nullptr);
  auto set = [&](std::size_t i, std::int32_t score) { bots[i].Progress.Score = score; };
  switch (c.EstimatorType) {
    case ProgressEstimatorType::Linear:
      // Even steps from fastest to slowest: five bots between 100 and 20 get 100, 80, 60, 40 and
      // 20.
      for (std::size_t i = 0; i < n; ++i) {
        const float v = static_cast<float>(fastest) +
                        (static_cast<float>(slowest) - static_cast<float>(fastest)) * Clamp01(RatioOf(i, n));
        set(i, TruncToInt(v));
      }
      break;
    case ProgressEstimatorType::WithNoise:
      // The two ends are set exactly and take no draws, so the first noise draw belongs to bot 1.
      for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
          set(i, fastest);
        } else if (i == n - 1) {
          set(i, slowest);
        } else {
          set(i, EstimatorsMath::CalcBotScoreByNoise(RatioOf(i, n), fastest, slowest, c.NoiseFactor, random));
        }
      }
      break;
    case ProgressEstimatorType::HyperbolicWithLinearEnding: {
      // The number of bots on the curve: 73 percent of 199 is 145.27, so bots 0 to 144 follow it.
      const std::size_t h = static_cast<std::size_t>(
          std::max(0, EstimatorsMath::Nearest(c.HyperbolicBotsPercent * static_cast<double>(n) / 100.0)));
      // The last bot is tested first, so it gets the slowest score even at 100 percent. On the
      // curve, bot i gets fastest divided by BaseNumber to the power i: bot 0 has the full score
      // and, at 1.017, bot 41 about half. The rest lie on the noisy line, whose ratio spans the
      // whole table, so bot 145 of 199 starts at 145/198, or 0.73. With no bots n - 1 wraps
      // around, but the loop is not entered.
      for (std::size_t i = 0; i < n; ++i) {
        if (i == n - 1) {
          set(i, slowest);
        } else if (i < h) {
          set(i, EstimatorsMath::Nearest(static_cast<double>(fastest) * c.BaseNumber / std::pow(c.BaseNumber, static_cast<double>(i + 1))));
        } else {
          set(i, EstimatorsMath::CalcBotScoreByNoise(RatioOf(i, n), fastest, slowest, c.NoiseFactor, random));
        }
      }
      break;
    }
  }
  if (logging) {
    std::string lines;
    // Fixed sample positions; those past the end of a shorter list are dropped.
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 70u, 71u, 72u, 155u, 156u}) {
      if (i < n) lines += "Bot " + std::to_string(i) + " score: " + std::to_string(bots[i].Progress.Score) + "\n";
    }
    DevLog::Debug(AppLogCategory::Rating, std::string(Constants::FASTEST_BOT_LOG_LABEL) + ": " +
                                              std::to_string(fastest) + ", " + Constants::SLOWEST_BOT_LOG_LABEL + ": " +
                                              std::to_string(slowest));
    DevLog::Debug(AppLogCategory::Rating, "BotScores for selected indexes 0-4, 70-72, 155-156:\n" + lines);
  }
}

}  // namespace BW::Rating
