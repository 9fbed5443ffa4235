/*
 * Checks the bot score estimators and the configuration loader against fixed numbers. A shared
 * Thursday model and a list of zero-score bots go through the estimators holder, and the results
 * are compared with golden tables, hand-computed daily sums and a second generator with the same
 * seed. Later tests cover small fields, refused input and the fallbacks for bad configuration
 * members or unknown ids. The expected numbers rest on the shared test configuration, so changing
 * that or the Thursday model moves most of them.
 */
#include "rating/BotsConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "rating/RatingTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Rating {
namespace {

using Testing::Local;

// Ids start at 1 because id 0 marks the player, whom the estimators refuse.
std::vector<RatingMemberComplexData> Bots(std::size_t n) {
  std::vector<RatingMemberComplexData> bots;
  for (std::size_t i = 0; i < n; ++i) {
    const auto id = static_cast<std::int32_t>(i + 1);
    bots.emplace_back(ProfileData{id, 0, "b"}, RatingProgressModel{id, 0, 0});
  }
  return bots;
}

// Thursday 10:30 of a week that started Monday and that the player joined at its start.
EstimationModel Thursday(ProgressEstimatorType type) {
  EstimationModel m;
  m.Config = Testing::TestBotsConfig(type);
  // Eight entries: the seven days of this week, then last week's Sunday (30). A linear day reads
  // the entry before it, and day 0 reads the last one.
  m.PlayersCompletedLevels = {3, 20, 0, 5, 0, 0, 0, 30};
  m.DayIndex = 3;
  m.NowDate = engine::DateTime(2026, 12, 17, 10, 30, 0);
  m.BotsSeed = 42;
  m.LeagueId = 1;
  return m;
}

// Samples a few rows by index, so a golden table need not list all 199 bots.
std::map<std::size_t, std::int32_t> Pick(const std::vector<RatingMemberComplexData>& bots,
                                         std::initializer_list<std::size_t> indexes) {
  std::map<std::size_t, std::int32_t> picked;
  for (std::size_t i : indexes) picked[i] = bots[i].Progress.Score;
  return picked;
}

// Golden tables for a fixed seed and moment: a change of generator, rounding or draw order shows here.
TEST(BotsEstimatorsTest, GoldenTablesPerEstimator) {
  BotsProgressEstimatorsHolder holder;
  struct Case {
    ProgressEstimatorType type;
    std::map<std::size_t, std::int32_t> golden;
  };
  // Linear bot 0 gets 30 x 4.5 = 135 for day 0, 36 for day 1 (3 levels raised to the minimum of
  // 8), 20 x 4.5 = 90 for day 2 and 17 for the part of day 3, 278 in all. The others lie on a
  // straight line down to 37 with the fraction dropped: bot 155 has 278 - 155 x 241 / 198 = 89.3,
  // so 89.
  const std::vector<Case> cases = {
      // The linear bots follow the player's previous days: day 0 reads the last week's Sunday (30).
      {ProgressEstimatorType::Linear,
       {{0, 278}, {1, 276}, {2, 275}, {3, 274}, {4, 273}, {70, 192}, {71, 191}, {72, 190}, {144, 102}, {145, 101},
        {146, 100}, {155, 89}, {156, 88}, {197, 38}, {198, 37}}},
      {ProgressEstimatorType::WithNoise,
       {{0, 125}, {1, 124}, {2, 124}, {3, 124}, {4, 119}, {70, 86}, {71, 88}, {72, 89}, {144, 42}, {145, 46},
        {146, 41}, {155, 35}, {156, 39}, {197, 14}, {198, 17}}},
      // Bots 0-144 on the curve, 145-197 noisy, 198 the slowest.
      {ProgressEstimatorType::HyperbolicWithLinearEnding,
       {{0, 125}, {1, 123}, {2, 121}, {3, 119}, {4, 117}, {70, 38}, {71, 38}, {72, 37}, {144, 11}, {145, 51},
        {146, 49}, {155, 38}, {156, 42}, {197, 16}, {198, 17}}},
  };
  for (const Case& c : cases) {
    auto bots = Bots(199);
    holder.UpdateBotProgress(bots, Thursday(c.type));
    EXPECT_EQ(Pick(bots, {0, 1, 2, 3, 4, 70, 71, 72, 144, 145, 146, 155, 156, 197, 198}), c.golden)
        << static_cast<int>(c.type);
    // A fresh list, so equality cannot come from scores left by the first run.
    auto again = Bots(199);
    holder.UpdateBotProgress(again, Thursday(c.type));
    EXPECT_EQ(again, bots) << "identical inputs give identical tables";
  }
  // Recording starts after the loop, so the last line comes from the linear run below.
  Utilities::ScopedLogRecording log;
  auto logged = Bots(199);
  holder.UpdateBotProgress(logged, Thursday(ProgressEstimatorType::Linear));
  // Must stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_THAT(log.Lines().back().message, ::testing::HasSubstr("Bot 155 score: 89"));
}

TEST(BotsEstimatorsTest, ModelBotDaysHourRatioLastDayAndJoinDay) {
  EstimationModel m = Thursday(ProgressEstimatorType::Linear);
  // With no completed levels each day falls back to the league's minimum of 8, which makes every
  // full day worth the same.
  m.PlayersCompletedLevels = {0, 0, 0, 0, 0, 0, 0, 0};
  // Fastest: 8 levels x 3 x 1.5 = 36 a day; the slowest 4.8 -> 5.
  EXPECT_FLOAT_EQ(EstimatorsMath::GetHourRatio(m.NowDate, 24), 11.0f / 24.0f);
  EXPECT_EQ(EstimatorsMath::ModelBotScore(m, true, nullptr), 36 * 3 + 17) << "11/24 of 36 is 16.5, rounded away";
  // The day's score is rounded before the hour ratio is applied: 4.8 becomes 5, and 11/24 of 5 is
  // 2.3, so 2.
  EXPECT_EQ(EstimatorsMath::ModelBotScore(m, false, nullptr), 5 * 3 + 2);

  m.PossibleDayStartIndex = 2;
  EXPECT_EQ(EstimatorsMath::ModelBotScore(m, true, nullptr), 36 + 17) << "days before the join count nothing";

  EstimationModel last = Thursday(ProgressEstimatorType::Linear);
  last.PlayersCompletedLevels.assign(8, 0);
  last.DayIndex = 6;
  // Without this flag the last day would be scaled by the hour ratio, as Thursday is above.
  last.IsLessHoursUntilEnd = true;
  EXPECT_EQ(EstimatorsMath::ModelBotScore(last, true, nullptr), 36 * 7) << "the last day counts in full near the end";

  // The fastest noisy bot draws once per counted day and gets the first-week bonus.
  EstimationModel noisy = Thursday(ProgressEstimatorType::WithNoise);
  noisy.PossibleDayStartIndex = 2;
  noisy.FirstLaunch = true;
  engine::SeededRandom random(7);
  // A twin generator with the same seed replays the draws the estimator should make, in the same
  // order.
  engine::SeededRandom expected(7);
  const std::int32_t d2 = 36 + expected.Next(-1, 2);
  const std::int32_t d3 = 36 + expected.Next(-1, 2);
  // The noise goes in before the hour ratio: a d3 of 35 adds 16, while 36 or 37 adds 17. The 10 is
  // the first-launch bonus, added once and not per day.
  EXPECT_EQ(EstimatorsMath::ModelBotScore(noisy, true, &random),
            d2 + EstimatorsMath::Nearest(11.0f / 24.0f * static_cast<float>(d3)) + 10);
  // Equal next values show that exactly two numbers were drawn, one each for days 2 and 3.
  EXPECT_EQ(random.Next(), expected.Next()) << "no draws for the days before the join";
}

TEST(BotsEstimatorsTest, NoisyBotsStayBelowTheFastestAndTinyFieldsNeverDivideByZero) {
  BotsProgressEstimatorsHolder holder;
  EstimationModel m = Thursday(ProgressEstimatorType::WithNoise);
  auto bots = Bots(199);
  holder.UpdateBotProgress(bots, m);
  // Both ends are left out: bot 0 is the yardstick and the last bot carries the slowest score,
  // which can exceed its neighbour's (17 against 14 in the golden table).
  for (std::size_t i = 1; i + 1 < bots.size(); ++i) EXPECT_LT(bots[i].Progress.Score, bots[0].Progress.Score) << i;

  m.Config.FastestBotAvgStars = 0.01f;  // fastest below 2
  // The list still holds the earlier scores, so the zeros below also show that old values are
  // overwritten.
  holder.UpdateBotProgress(bots, m);
  for (std::size_t i = 1; i + 1 < bots.size(); ++i) ASSERT_EQ(bots[i].Progress.Score, 0) << i;

  // A lone bot is the fastest (the slowest for the curve, whose last bot is the slowest), never 0/0.
  struct Lone {
    ProgressEstimatorType type;
    std::int32_t score;
  };
  // The expected scores are the ends of the 199-bot golden tables: bot 0 for the first two types,
  // bot 198 for the curve.
  for (const Lone& c : {Lone{ProgressEstimatorType::Linear, 278}, Lone{ProgressEstimatorType::WithNoise, 125},
                        Lone{ProgressEstimatorType::HyperbolicWithLinearEnding, 17}}) {
    auto one = Bots(1);
    holder.UpdateBotProgress(one, Thursday(c.type));
    EXPECT_EQ(one[0].Progress.Score, c.score) << static_cast<int>(c.type);
    // An empty list must pass through without throwing.
    auto none = Bots(0);
    holder.UpdateBotProgress(none, Thursday(c.type));
  }
}

TEST(BotsEstimatorsTest, RefusesInputTheModelNeverGives) {
  BotsProgressEstimatorsHolder holder;
  auto bots = Bots(3);
  EstimationModel days = Thursday(ProgressEstimatorType::Linear);
  // Drops last week's Sunday, leaving no entry for day 0 to read.
  days.PlayersCompletedLevels.resize(7);
  EXPECT_THROW(holder.UpdateBotProgress(bots, days), std::logic_error);
  EstimationModel index = Thursday(ProgressEstimatorType::Linear);
  index.DayIndex = 7;
  EXPECT_THROW(holder.UpdateBotProgress(bots, index), std::logic_error);
  // Added last, because from here on the list itself is refused and would hide the two model
  // checks above.
  bots.emplace_back(ProfileData{0, 0, "me"}, RatingProgressModel{});
  EXPECT_THROW(holder.UpdateBotProgress(bots, Thursday(ProgressEstimatorType::Linear)), std::logic_error);
}

TEST(BotsConfigSettingsTest, LoadRefusesBadMembersAndFallsBackToTheFirstEntry) {
  // Both recorders are opened before loading: the reader's messages are looked up in the console
  // text, the missing-id error in the log.
  Testing::CapturedLog console;
  Utilities::ScopedLogRecording log;
  const auto settings = BotsConfigSettings::FromJson(nlohmann::json::parse(R"({"configs":[
      {"MinLevelsForDay":[1,2,3,4,5,6],"MaxAdsStars":1,"FastestBotAvgStars":2,"SlowestBotAvgStars":1,"BotsCount":50},
      {"MinLevelsForDay":[1,2,3],"MaxAdsStars":1,"FastestBotAvgStars":2,"SlowestBotAvgStars":1,"BotsCount":1,
       "DayPerWeek":9}]})"),
                                                     "rating_bots.json");
  // A bad entry is repaired member by member and not dropped, so the ids of the entries after it
  // do not shift.
  ASSERT_EQ(settings.Count(), 2u);
  EXPECT_EQ(settings.Get(1).BotsCount, 199) << "one bot or fewer is refused";
  EXPECT_EQ(settings.Get(1).DayPerWeek, 7);
  EXPECT_EQ(settings.Get(1).MinLevelsForDay.size(), 6u);
  const std::string messages = console.Text();
  EXPECT_THAT(messages, ::testing::HasSubstr("rating_bots.json: field 'configs[1].BotsCount' must be at least 2"));
  EXPECT_THAT(messages, ::testing::HasSubstr("configs[1].DayPerWeek"));
  // The order matters: id 2 comes last, so the last log line names it.
  for (std::int32_t id : {-1, 2}) EXPECT_EQ(settings.Get(id).BotsCount, 50) << id;
  EXPECT_THAT(log.Lines().back().message, ::testing::HasSubstr("Bots config with id 2 not found. Use 0 instead"));
  EXPECT_EQ(settings.Get(0).GetMinLevelsForDayByLeague(9), 1);

  const auto shipped = Testing::ShippedSettings();
  ASSERT_EQ(shipped.Bots.Count(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) {
    // The shipped entries run in reverse enum order: id 0 is the hyperbolic type, 1 the noisy one,
    // 2 the linear one.
    EXPECT_EQ(static_cast<int>(shipped.Bots.Get(i).EstimatorType), 2 - i);
    EXPECT_GT(shipped.Bots.Get(i).SlowestBotAvgStars, 0);
  }
  // 199 is the default BotsCount, so there is a name entry for each bot of a default field.
  EXPECT_GE(shipped.Profiles.Names.size(), 199u);
}

}  // namespace
}  // namespace BW::Rating
