/*
 * Builds small league tables by hand and checks where rows land after sorting, how often the table
 * sorts, and which league a place leads to. Scores go in through SetScore, UpdateMembersPosition
 * sorts, and the player's rank comes back through the observer the league was given. A hand-set
 * clock drives the once-a-second limit, so no test waits. The last test drives the observer alone.
 */
#include "rating/League.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "rating/BotRatingModel.h"

namespace BW::Rating {
namespace {

// The league takes pointers to observer and joins, and its clock lambda captures this, so those
// members are declared before it and a Table must stay where it was built.
struct Table {
  explicit Table(std::int32_t leagueId = 2, std::int32_t bots = 199, bool player = true)
      : provider(RatingLeagueStaticDataSettings{}),
        league(provider.GetData(leagueId), engine::TimeSpan::Zero(), nullptr, &observer, &joins,
               [this] { return seconds; }) {
    if (player) league.AddMember(RatingMemberComplexData(ProfileData{0, 0, "me"}, {0, 0, leagueId}));
    // Bot i scores 1000 - 5 i: the table is in id order.
    for (std::int32_t i = 1; i <= bots; ++i) {
      // Bot 1 gets 995 and bot 199 gets 5, so scores step by 5 and a score between two bots has
      // one clear place.
      league.AddMember(RatingMemberComplexData(ProfileData{i, 0, "bot"}, {i, 1000 - 5 * i, leagueId}));
    }
  }
  // The 0-based rank the player gets with this score.
  std::int32_t RankWith(std::int32_t score) {
    league.SetScore(0, score);
    league.UpdateMembersPosition();
    return observer.LastTimeSortedPlayerRank().Value();
  }
  double seconds = 10;
  PlayerRatingObserver observer;
  engine::ObservableValue<std::int32_t> joins{0};
  LeaguesStaticDataProvider provider;
  LeagueDynamicData league;
};

TEST(LeagueTest, PlayerWinsTiesAndRowsAroundAPositionMeetTheEnds) {
  Table t;
  EXPECT_EQ(t.RankWith(995), 0) << "a tie with the best bot puts the player first";
  // Equals bot 2 and passes it, while bot 1 with 995 stays ahead, hence rank 1.
  EXPECT_EQ(t.RankWith(990), 1);
  EXPECT_EQ(t.RankWith(-100), 199);

  struct Case {
    std::int32_t target, count, first, size;
  };
  // The window keeps its size by sliding at the ends: target 100 gives rows 98 to 101, but target
  // 199 gives 196 to 199. A count of 300 is cut to the 200 rows there are.
  for (const Case& c : {Case{0, 4, 0, 4}, Case{199, 4, 196, 4}, Case{100, 4, 98, 4}, Case{3, 4, 1, 4},
                        Case{10, 300, 0, 200}}) {
    const auto rows = t.league.GetPlayersAround(c.target, c.count);
    ASSERT_EQ(static_cast<std::int32_t>(rows.size()), c.size) << c.target;
    EXPECT_EQ(rows.front().second, c.first) << c.target;
    EXPECT_EQ(rows.back().second, c.first + c.size - 1) << c.target;
  }
  Table small(2, 2);
  EXPECT_EQ(small.league.GetPlayersAround(0, 4).size(), 3u) << "a short table stores fewer rows";

  // Not in the league: where it would go.
  const RatingMemberComplexData stranger(ProfileData{500, 0, "x"}, {500, 992, 2});
  // 992 falls between bot 1 (995) and bot 2 (990), so the answer is 1 although id 500 has no row
  // yet.
  EXPECT_EQ(t.league.GetPredictedPositionForData(stranger), 1);
  EXPECT_THROW(t.league.GetMemberById(500), std::out_of_range);
  t.league.AddMember(stranger);
  EXPECT_THROW(t.league.AddMember(stranger), std::logic_error);
}

TEST(LeagueTest, SortsAtMostOnceASecondUnlessAMemberChangedOrItIsForced) {
  Table t;
  t.league.SetLeaguesUpdateRanksConditionActive(true);
  t.league.UpdateMembersPosition();
  const auto sorts = t.league.SortCount();
  t.seconds += 0.5;
  t.league.UpdateMembersPosition();
  EXPECT_EQ(t.league.SortCount(), sorts) << "within a second the cached table is served";
  // 2000 beats bot 1's 995, so id 5 can only be in front if this read sorted, though the clock
  // still stands half a second after the last sort.
  t.league.SetScore(5, 2000);
  EXPECT_EQ(t.league.UpdateMembersPosition().front().Id(), 5) << "a change sorts at once";
  t.league.SetForceUpdatePositions();
  t.league.UpdateMembersPosition();
  EXPECT_EQ(t.league.SortCount(), sorts + 2);
  // The last sort ran at 10.5, so the clock is now exactly one second past it, which is already
  // enough.
  t.seconds += 1.0;
  t.league.UpdateMembersPosition();
  EXPECT_EQ(t.league.SortCount(), sorts + 3) << "a second later it sorts again";
  t.league.SetLeaguesUpdateRanksConditionActive(false);
  t.league.UpdateMembersPosition();
  EXPECT_EQ(t.league.SortCount(), sorts + 4) << "without the throttle every read sorts";
}

TEST(LeagueTest, PlacesPromoteHoldOrDemoteByTheLeaguesThresholds) {
  struct Case {
    std::int32_t league, place, next;
  };
  // League 2 promotes places up to 60 and demotes from 141. League 5 has nothing above it and
  // league 0 nothing below, so place 1 and place 200 hold there.
  for (const Case& c : {Case{2, 60, 3}, Case{2, 61, 2}, Case{2, 140, 2}, Case{2, 141, 1}, Case{5, 1, 5},
                        Case{5, 200, 4}, Case{0, 200, 0}, Case{0, 1, 1}}) {
    // The table has no members: the answer depends on the league's static data and the place,
    // which is passed 0-based.
    Table t(c.league, 0, false);
    EXPECT_EQ(RatingLeagueService::GetNextLeagueId(t.league, c.place - 1), c.next) << c.league << "@" << c.place;
  }
  EXPECT_THROW(LeaguesStaticDataProvider::GetLeagueName(6), std::out_of_range);
  EXPECT_EQ(LeaguesStaticDataProvider::GetLeagueName(3), "league.coral");
  EXPECT_FLOAT_EQ(LeaguesStaticDataProvider::GetPlayerJoinsPercentOfLeague(5), 0.3f);
  RatingStyleSettings styles;
  styles.Styles.resize(2);
  styles.Styles[0].Name = "Sapphire";
  styles.Styles[1].Name = "Amethyst";
  // Id 7 is past the two styles and gets the first one. Wrapping round would give 7 % 2 = 1, the
  // second.
  EXPECT_EQ(styles.GetLeagueStyle(7).Name, "Sapphire");
}

TEST(PlayerRatingObserverTest, RankMovesOnlyWhileUnlocked) {
  PlayerRatingObserver observer;
  // -1 stands for no rank yet, since 0 is already the first place.
  EXPECT_EQ(observer.LastTimeSortedPlayerRank().Value(), -1);
  EXPECT_EQ(observer.PlayerLeague().Value(), 0);
  engine::ObservableValue<bool> unlocked{false};
  observer.SetUnlockedSource(&unlocked);
  observer.NotifyPlayerRankChanged(4);
  EXPECT_EQ(observer.LastTimeSortedPlayerRank().Value(), -1);
  unlocked.SetValue(true);
  observer.NotifyPlayerRankChanged(4);
  EXPECT_EQ(observer.LastTimeSortedPlayerRank().Value(), 4);
}

}  // namespace
}  // namespace BW::Rating
