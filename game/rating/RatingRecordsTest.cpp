/*
 * Checks the league records on their own, with no league running: ordering and status rules, the
 * exact JSON text of each stored record, and the repairs made while loading a week. The layout
 * tests compare whole strings, so renaming a member or changing its form fails them even when the
 * value would still read back. Stores are in memory and made per test, so no state passes between
 * tests.
 */
#include "rating/RatingRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/prefs/MemoryPreferences.h"
#include "rating/RatingTestSupport.h"

namespace BW::Rating {
namespace {

using Core::RatingSaveKeys;
using ::testing::ElementsAre;

// Covers the edges of the league range as well as the plain cases: nothing follows league 5,
// stepping up from 5 stays at 5, and stepping down from 0 stays at 0.
TEST(RatingRecordsTest, StatusesIdsAndOrder) {
  struct Case {
    std::int32_t completed, next;
    LeagueChangeStatus status;
  };
  for (const Case& c : {Case{0, 0, LeagueChangeStatus::Hold}, Case{4, 5, LeagueChangeStatus::Promote},
                        Case{3, 2, LeagueChangeStatus::Demote}}) {
    EXPECT_EQ((LeagueResults{c.completed, 1, c.next, false}.Status()), c.status) << c.completed << "->" << c.next;
  }
  EXPECT_TRUE(LeagueIds::GetNextLeagueIds(5).empty());
  EXPECT_THAT(LeagueIds::GetNextLeagueIds(-1), ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(LeagueIds::GetNextLeagueOrTop(5), 5);
  EXPECT_EQ(LeagueIds::GetPreviousLeagueOrFirst(0), 0);

  const RatingProgressModel a{1, 10, 2};
  const RatingProgressModel b{2, 10, 2};
  // The two differ only in PlayerId, which CompareTo ignores and operator== does not, so they tie
  // in order without being equal.
  EXPECT_EQ(a.CompareTo(b), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.ToString(), "PlayerId: 1, Score: 10, LeagueId: 2");
  EXPECT_EQ(RatingMemberComplexData(ProfileData{0, 3, "Ann"}, RatingProgressModel{0, 5, 1}).ToString(),
            "Id: 0, RatingMemberModel: PlayerId: 0, Score: 5, LeagueId: 1, ProfileData: ID: 0, IconId: 3, Name: Ann");
}

// The JSON library keeps object members sorted by name, so the expected text is alphabetical and
// not in the order to_json writes them.
TEST(RatingRecordsTest, ResultsAndSnapshotKeepTheirLayoutAndReadBack) {
  Core::PrefsSaveService save(std::make_shared<engine::MemoryPreferences>());
  const LeagueResults results{2, 7, 3, true};
  save.SaveJson(RatingSaveKeys::RATING_RESULTS_DATA, results);
  // Status 2 is the promotion from league 2 to 3. It shows up in the text although LeagueResults
  // has no such field.
  EXPECT_EQ(save.LoadString(RatingSaveKeys::RATING_RESULTS_DATA, ""),
            R"({"CompletedLeague":2,"NextLeague":3,"NextLeagueFirstTime":true,"Place":7,"Status":2})");
  EXPECT_EQ(save.LoadJson<LeagueResults>(RatingSaveKeys::RATING_RESULTS_DATA), results);

  LastRatingProgressPersistence persistence(save);
  // The ranks are 0-based, so the player's row is stored with Rank 0. IsPlayer comes out true for
  // it because its profile id is 0.
  persistence.SaveLastRatingProgress({{RatingMemberComplexData(ProfileData{0, 1, "Me"}, {0, 40, 2}), 0},
                                      {RatingMemberComplexData(ProfileData{7, 4, "Kiwi"}, {7, 38, 2}), 1}},
                                     2);
  EXPECT_EQ(save.LoadString(RatingSaveKeys::RATING_LAST_PROGRESS_DATA, ""),
            R"({"AroundPlayers":[{"IconId":1,"Id":0,"IsPlayer":true,"LeagueId":2,"Name":"Me","Rank":0,"Score":40},)"
            R"({"IconId":4,"Id":7,"IsPlayer":false,"LeagueId":2,"Name":"Kiwi","Rank":1,"Score":38}],"LeagueId":2})");
  const LastRatingProgressSaveModel back = persistence.LoadLastRatingProgress();
  ASSERT_EQ(back.AroundPlayers.size(), 2u);
  EXPECT_TRUE(back.AroundPlayers[0].IsPlayer());
  EXPECT_EQ(back.AroundPlayers[1].Name, "Kiwi");
  // A store without the key yields a default record and does not throw, even though from_json
  // would refuse a record lacking a proper AroundPlayers array.
  EXPECT_TRUE(Core::PrefsSaveService(std::make_shared<engine::MemoryPreferences>())
                  .LoadJson<LastRatingProgressSaveModel>(RatingSaveKeys::RATING_LAST_PROGRESS_DATA)
                  .AroundPlayers.empty());
}

TEST(RatingRecordsTest, WeekRecordRoundTripsAndOnlyFourMembersTellAnEmptyStore) {
  // The zone has to be pinned before any local date is built: the expected end date carries
  // +01:00, the winter offset of this rule, and would change with the machine's own zone.
  Testing::PinnedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  BotRatingSaveModel week;
  week.PlayerLeagueId = 3;
  week.LeagueEndDate = Testing::Local(2026, 12, 21);
  week.LeagueBotsSeed = 99;
  week.PlayerLevelsPerDayData = {1, 2, 3, 4, 5, 6, 7, 8};
  week.UserJoinLeagues = Testing::Local(2026, 12, 15, 9, 30).ToBinary();
  week.JoinLeaguesCount = {{0, 1}, {3, 2}};
  week.PlayerScore = 57;
  const nlohmann::json json = week;
  EXPECT_EQ(json.dump(),
            R"({"JoinLeaguesCount":{"0":1,"3":2},"LeagueBotsSeed":99,"LeagueEndDate":"2026-12-21T00:00:00+01:00",)"
            R"("PlayerLeagueId":3,"PlayerLevelsPerDayData":[1,2,3,4,5,6,7,8],"PlayerScore":57,"UserJoinLeagues":)" +
                std::to_string(week.UserJoinLeagues) + "}");
  EXPECT_LT(week.UserJoinLeagues, 0) << "the top bit marks a local time";
  const auto back = json.get<BotRatingSaveModel>();
  // Equality covers only league, end date, seed and join date, so the day array and the join
  // counts need their own checks below.
  EXPECT_EQ(back, week);
  EXPECT_EQ(back.PlayerLevelsPerDayData, week.PlayerLevelsPerDayData);
  EXPECT_EQ(back.JoinLeaguesCount, week.JoinLeaguesCount);
  // A record written by to_json must load without any repair; a message here would mean the writer
  // and the loader disagree.
  EXPECT_TRUE(back.repairs.empty());

  // Score, days and join counts are filled but the four compared members stay at their defaults,
  // so the record still equals an empty one.
  BotRatingSaveModel onlyExtras;
  onlyExtras.PlayerScore = 12;
  onlyExtras.PlayerLevelsPerDayData = {1};
  onlyExtras.JoinLeaguesCount = {{2, 4}};
  EXPECT_EQ(onlyExtras, BotRatingSaveModel{});
}

// Stored weeks from other builds or a damaged store are repaired, never refused.
TEST(RatingRecordsTest, WeekRecordRepairsWhatIsOutOfRange) {
  // Each case holds the members under test as JSON text ending in a comma, followed by the league,
  // score and days expected after repair.
  struct Case {
    const char* stored;
    std::int32_t league;
    std::int32_t score;
    std::vector<std::int32_t> days;
  };
  // Valid values for the remaining members, so a repair can come only from the case itself. The
  // trailing comma lets one more member follow.
  const char* end = R"("LeagueEndDate":"2026-12-21T00:00:00+01:00","LeagueBotsSeed":5,"UserJoinLeagues":1,)";
  const std::string eight = R"("PlayerLevelsPerDayData":[0,0,0,0,0,0,0,0])";
  const std::vector<std::int32_t> zeros(8, 0);
  const std::vector<Case> cases = {
      {R"("PlayerLeagueId":9,"PlayerScore":3,)", 5, 3, zeros},
      {R"("PlayerLeagueId":-2,"PlayerScore":3,)", 0, 3, zeros},
      {R"("PlayerLeagueId":1,"PlayerScore":-40,)", 1, 0, zeros},
      {R"("PlayerLeagueId":1,"PlayerScore":99999999999,)", 1, std::numeric_limits<std::int32_t>::max(), zeros},
      {R"("PlayerLeagueId":1,"PlayerScore":3,"PlayerLevelsPerDayData":[4,5],)", 1, 3, {4, 5, 0, 0, 0, 0, 0, 0}},
      {R"("PlayerLeagueId":1,"PlayerScore":3,"PlayerLevelsPerDayData":[1,2,3,4,5,6,7,8,9,10],)", 1, 3,
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {R"("PlayerLeagueId":1,"PlayerScore":3,"PlayerLevelsPerDayData":[-1,2,3,4,5,6,7,1e12],)", 1, 3,
       {0, 2, 3, 4, 5, 6, 7, std::numeric_limits<std::int32_t>::max()}},
  };
  // In the last case -1 is raised to 0, and 1e12, which parses as a floating-point number, is held
  // to the int32 maximum, while the six days between them stay as stored.
  for (const Case& c : cases) {
    std::string text = std::string("{") + c.stored + end;
    // A case with its own day array must not get a second one, so a dummy member takes its place;
    // something has to follow the comma or the text would not parse.
    text += std::string(c.stored).find("PlayerLevelsPerDayData") == std::string::npos ? eight : R"("x":0)";
    text += "}";
    const auto record = nlohmann::json::parse(text).get<BotRatingSaveModel>();
    EXPECT_EQ(record.PlayerLeagueId, c.league) << text;
    EXPECT_EQ(record.PlayerScore, c.score) << text;
    EXPECT_EQ(record.PlayerLevelsPerDayData, c.days) << text;
    // Every case breaks exactly one member, and the loader has to say so as well as correct it.
    EXPECT_FALSE(record.repairs.empty()) << text;
  }
}

}  // namespace
}  // namespace BW::Rating
