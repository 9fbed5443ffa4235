/*
 * Drives the league through whole weeks on a clock set by hand, with preferences kept in memory. A
 * test typically sets the time, starts a run, lets ticks pass and then compares the model, the
 * raised signals or the stored text. The preferences belong to the fixture and outlive a run, so
 * starting a second run on them plays the part of a relaunch. The time has to be set before a run
 * starts, because starting may restore, restart or close a week according to the clock.
 */
#include "rating/BotRatingService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/SaveKeys.h"
#include "rating/RatingTestSupport.h"

namespace BW::Rating {
namespace {

using Core::RatingSaveKeys;
using Testing::Local;
using Testing::RatingRun;

// December 2026 in a zone one hour east of UTC: Monday the 14th, 21st and 28th start weeks.
class RatingWeekTest : public ::testing::Test {
 protected:
  // In this notation the sign is reversed: -1 means one hour ahead of UTC. The December and
  // January dates used here fall outside summer time, which is why stored dates end in +01:00.
  Testing::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
  // Shared by all runs of one test; what one run saved is what the next one loads.
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  Testing::SetClock clock;

  // The seed shows up in LeagueBotsSeed when a fresh week begins, so tests pass an unusual one
  // such as 77 or 9 to recognise that case.
  std::unique_ptr<RatingRun> Start(bool enabled = true, std::int32_t seed = 1234) {
    auto run = std::make_unique<RatingRun>(prefs, clock, enabled, seed);
    run->orvik().Init();
    return run;
  }
  std::string Stored(std::string_view key) { return Core::PrefsSaveService(prefs).LoadString(key, "<none>"); }
};

// The distance ranges from moments to seven full days: Sunday 23:59 ends one minute later, while
// Monday 00:00:00 sharp runs to the following Monday.
TEST_F(RatingWeekTest, WeekEndsAtTheNextLocalMondayStrictlyAfterNow) {
  struct Case {
    engine::DateTime now, end;
  };
  for (const Case& c : {Case{Local(2026, 12, 20, 23, 59), Local(2026, 12, 21)},
                        Case{Local(2026, 12, 21, 0, 0, 1), Local(2026, 12, 28)},
                        Case{Local(2026, 12, 21), Local(2026, 12, 28)},  // a zero-length week would pay at once
                        Case{Local(2026, 12, 16, 12), Local(2026, 12, 21)}}) {
    EXPECT_EQ(TimeExtensions::GetNextDayOfWeekMidnight(engine::DayOfWeek::Monday, c.now), c.end)
        << c.now.ToIsoString();
  }
}

TEST_F(RatingWeekTest, FirstLaunchStoresTheWeekInItsLayout) {
  clock.now = Local(2026, 12, 16, 10);
  auto run = Start();
  // Compared as exact text, so key order, spacing and date format are part of what is tested.
  // League 0 starts with one join because the player begins there, and the day list has eight
  // slots for seven days, the last one for the Sunday before.
  EXPECT_EQ(Stored(RatingSaveKeys::RATING_DATA),
            R"({"JoinLeaguesCount":{"0":1,"1":0,"2":0,"3":0,"4":0,"5":0},"LeagueBotsSeed":1234,)"
            R"("LeagueEndDate":"2026-12-21T00:00:00+01:00","PlayerLeagueId":0,)"
            R"("PlayerLevelsPerDayData":[0,0,0,0,0,0,0,0],"PlayerScore":0,"UserJoinLeagues":)" +
                std::to_string(clock.now.ToBinary()) + "}");
  EXPECT_EQ(Stored(RatingSaveKeys::PLAYER_NAME), "Player000") << "three digits of the engine's generator";
  // Days count from Monday as 0, so Sunday is 6.
  EXPECT_EQ(run->model().GetCurrentDayIndex(), 2) << "Wednesday";
  EXPECT_EQ(run->model().Leagues().size(), 6u);
  auto* league = run->rating().GetPlayerLeague();
  ASSERT_NE(league, nullptr);
  // The player has a row too: 199 bots make a table of 200.
  EXPECT_EQ(league->UpdateMembersPosition().size(), 200u);
  EXPECT_EQ(league->GetMemberById(0).Profile.IconId, 2) << "the selected ball's avatar";
  EXPECT_EQ(run->orvik().GetLeagueResults(), std::nullopt);
  EXPECT_TRUE(run->rating().IsInitialized());
}

TEST_F(RatingWeekTest, ScoresAndLevelsSurviveARestartAndAClockSetBackStartsAgain) {
  clock.now = Local(2026, 12, 16, 10);
  {
    auto run = Start();
    run->orvik().AddPlayerScore(40, true);
    run->orvik().NotifyLevelCompleted();
    run->orvik().NotifyLevelCompleted();
    run->model().IncreaseLeagueJoinsCount(3, 2);
  }
  const std::string stored = Stored(RatingSaveKeys::RATING_DATA);
  clock.now = Local(2026, 12, 17, 9);
  {
    auto run = Start();
    // The second number is the score and the third the league id.
    EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 40, 0}));
    // Slot 2 is Wednesday, when both levels were completed; the clock now stands on Thursday, so
    // this shows that the counts stay with their day.
    EXPECT_EQ(run->model().PlayerLevelsPerDayData()[2], 2);
    EXPECT_EQ(run->model().GetLeagueJoinsCount(3).Value(), 2);
    EXPECT_EQ(run->model().LeagueBotsSeed(), 1234);
    EXPECT_EQ(Stored(RatingSaveKeys::RATING_DATA), stored) << "a restore stores nothing";
  }
  clock.now = Local(2026, 12, 10, 9);  // the clock went back eleven days: the week ends 11 days ahead
  // The stored end, the 21st, is farther from the 10th than one week can reach, so the stored week
  // is dropped together with its score and joins. The new one ends on the 14th, the first Monday
  // after the 10th.
  auto run = Start(true, 77);
  EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 0, 0}));
  EXPECT_EQ(run->model().GetLeagueJoinsCount(3).Value(), 0);
  EXPECT_EQ(run->model().LeagueEndDate(), Local(2026, 12, 14));
  EXPECT_EQ(run->model().LeagueBotsSeed(), 77);
}

TEST_F(RatingWeekTest, ADamagedWeekIsRepairedWithAMessageOrStartsAfresh) {
  clock.now = Local(2026, 12, 16, 10);
  Testing::CapturedLog console;
  Core::PrefsSaveService(prefs).Save(RatingSaveKeys::RATING_DATA,
                                     R"({"PlayerLeagueId":8,"LeagueEndDate":"2026-12-21T00:00:00+01:00",)"
                                     R"("LeagueBotsSeed":5,"PlayerLevelsPerDayData":[1,2],"UserJoinLeagues":1,)"
                                     R"("JoinLeaguesCount":{"0":1,"9":4},"PlayerScore":-3})");
  {
    auto run = Start();
    // League 8 is brought down to 5, the highest id, and the score of -3 is raised to 0. The valid
    // members, such as the seed, are kept.
    EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 0, 5}));
    EXPECT_EQ(run->model().PlayerLevelsPerDayData().size(), 8u);
    // Completing a level makes the model write the week, so the stored text below is the model's
    // own output and not the text planted above.
    run->orvik().NotifyLevelCompleted();
    EXPECT_THAT(Stored(RatingSaveKeys::RATING_DATA), ::testing::HasSubstr(R"("9":4)")) << "an unknown id is kept";
  }
  EXPECT_THAT(console.Text(), ::testing::HasSubstr("Stored RATING_DATA repaired: member 'PlayerLeagueId' is 8"));
  EXPECT_THAT(console.Text(), ::testing::HasSubstr("PlayerLevelsPerDayData' has 2 entries instead of 8"));

  // No readable end: the standing stays and the week ends at the next Monday, not long ago.
  Core::PrefsSaveService(prefs).Save(RatingSaveKeys::RATING_DATA,
                                     R"({"PlayerLeagueId":2,"LeagueEndDate":"soon","LeagueBotsSeed":5,)"
                                     R"("PlayerLevelsPerDayData":[0,0,0,0,0,0,0,0],"UserJoinLeagues":1,"PlayerScore":30})");
  {
    auto run = Start();
    // Score 30 and league 2 come through although the end date could not be read: one bad member
    // does not cost the player the rest.
    EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 30, 2}));
    EXPECT_EQ(run->model().LeagueEndDate(), Local(2026, 12, 21));
    EXPECT_FALSE(run->orvik().GetLeagueResults()) << "no week is closed";
  }

  Core::PrefsSaveService(prefs).Save(RatingSaveKeys::RATING_DATA, "not json");
  auto run = Start(true, 9);
  EXPECT_EQ(run->model().LeagueBotsSeed(), 9) << "unreadable: a new week";
}

TEST_F(RatingWeekTest, NothingFailsWhileTheLeagueIsOffOrHasNoTables) {
  clock.now = Local(2026, 12, 16, 10);
  auto run = Start(false);
  EXPECT_TRUE(run->model().Leagues().empty());
  // The score is ignored while locked, and the default progress comes back in place of an error.
  EXPECT_EQ(run->rating().AddPlayerScore(5), (RatingProgressModel{0, 0, 0}));
  EXPECT_EQ(run->rating().GetPlayerData().first.Progress, (RatingProgressModel{0, 0, 0}));
  EXPECT_EQ(run->rating().GetPlayerLeague(), nullptr);
  run->system->Debug.AddPlayerScore(10);
  run->system->Debug.UpdateBotsScore();
  run->rating().NotifyLevelCompleted();
  run->orvik().AddPlayerScore(3, true);
  EXPECT_TRUE(run->orvik().ProcessOnStart().IsCompleted());
  EXPECT_EQ(Stored(RatingSaveKeys::RATING_DATA), "<none>") << "a locked league stores nothing";
  // The reported league is one above its id: league 0 goes out as 1, and league 1 as 2 in the
  // simulated weeks below.
  EXPECT_EQ(run->properties, (std::vector<std::pair<std::string, std::string>>{{"league", "1"}, {"rating_place", "0"}}));
  // With no tables the search stops before any join count is looked up.
  EXPECT_EQ(run->rating().GetNextNotRewardedLeagueId(0), -1);
}

TEST_F(RatingWeekTest, ADebugEndTenSecondsAheadEndsTheWeekAtTheTenthOrEleventhTick) {
  clock.now = Local(2026, 12, 16, 10);
  auto run = Start();
  run->system->Debug.SetFinishDate(clock.now.AddMilliseconds(500));
  EXPECT_EQ(run->model().LeagueEndDate(), Local(2026, 12, 21)) << "under a second ahead is refused";
  run->system->Debug.SetFinishDate(clock.now.AddSeconds(10));
  int ended = 0;
  engine::ScopedConnection c = run->rating().OnLeagueEnded.Connect([&](const LeagueResults&) { ++ended; });
  // Nine one-second ticks of the ten leave exactly one second, which the remaining time below
  // confirms.
  run->Run(clock, 9);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(run->rating().RemainingTimeUpdatedOnRestart().Value(), engine::TimeSpan::FromSeconds(1));
  // Two ticks cover both allowed cases, an end noticed at zero remaining or one tick later. The
  // count must still be 1, so the second tick may not close the week again.
  run->Run(clock, 2);
  EXPECT_EQ(ended, 1);
  // The custom end applies to one week; the next one ends on the ordinary Monday again.
  EXPECT_EQ(run->model().LeagueEndDate(), Local(2026, 12, 21));
}

// From the first launch through a promotion, a hold and a demotion, with the results shown and
// rewarded between the weeks.
TEST_F(RatingWeekTest, SimulatedWeeksPromoteHoldAndDemote) {
  clock.now = Local(2026, 12, 16, 10);
  auto run = Start();
  std::vector<std::string> events;
  engine::ScopedConnection ended = run->rating().OnLeagueEnded.Connect([&](const LeagueResults&) { events.push_back("ended"); });
  engine::ScopedConnection restarted = run->rating().OnAllLeaguesRestarted.Connect([&] { events.push_back("restarted"); });

  // Plays the rest of the week, then gives the player the score of the table's row `row` a second
  // before the end (the bots' final scores) and runs past Monday 00:00.
  auto playWeek = [&](std::int32_t row, engine::DateTime monday) {
    // Five rounds of 18000 ticks play 25 hours. The rest of the week is skipped by setting the
    // clock, which saves ticking through several days.
    for (int i = 0; i < 5; ++i) {
      run->orvik().NotifyLevelCompleted();
      run->orvik().AddPlayerScore(3, false);
      run->Run(clock, 3600 * 5);
    }
    // From 23:59:58 one tick leads to 23:59:59, still Sunday, and the single tick at the end of
    // this lambda reaches Monday 00:00:00 and closes the week.
    clock.now = monday.AddSeconds(-2);
    run->Run(clock, 1);
    // A failed ASSERT leaves this lambda but not the test that called it.
    ASSERT_EQ(run->model().GetCurrentDayIndex(), 6);
    run->orvik().NotifyLevelCompleted();  // Sunday's level is carried into the next week
    auto* league = run->rating().GetPlayerLeague();
    const auto table = league->UpdateMembersPosition();
    std::int32_t score = 0;
    // A negative row keeps the score at 0, which puts the player last.
    if (row >= 0) {
      std::vector<std::int32_t> bots;
      // The player's own row is left out, so `row` counts bots from the best one, starting at 0.
      for (const auto& m : table) {
        if (!m.IsPlayer()) bots.push_back(m.Progress.Score);
      }
      score = bots[static_cast<std::size_t>(row)];
    }
    // Replaces the score, so the points added during the week do not shift the player away from
    // the chosen row.
    run->model().SetPlayerScore(score);
    run->Run(clock, 1);
  };

  // Row 0 gives the player the best bot's score. Tied bots rank behind the player, so the place is
  // 1.
  playWeek(0, Local(2026, 12, 21));
  EXPECT_EQ(events, (std::vector<std::string>{"ended", "restarted"}));
  ASSERT_TRUE(run->orvik().GetLeagueResults());
  // The values are the completed league, the place, the next league and whether that league is
  // entered for the first time.
  EXPECT_EQ(*run->orvik().GetLeagueResults(), (LeagueResults{0, 1, 1, true}));
  EXPECT_EQ(Core::PrefsSaveService(prefs).LoadInt(RatingSaveKeys::FIRST_LAUNCHED_RATING_ENDED, 0), 1);
  // The snapshot was taken before the move, so it names league 0 although the model is already in
  // league 1. Nobody ranks above place 1, hence the player comes first among the four rows.
  const auto snapshot = run->rating().LoadLastRatingProgress();
  EXPECT_EQ(snapshot.LeagueId, 0);
  ASSERT_EQ(snapshot.AroundPlayers.size(), 4u);
  EXPECT_TRUE(snapshot.AroundPlayers[0].IsPlayer());
  EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 0, 1}));
  EXPECT_EQ(run->model().GetLeagueJoinsCount(1).Value(), 1);
  EXPECT_EQ(run->model().LeagueEndDate(), Local(2026, 12, 28));
  // Sunday's level sits in the eighth slot, index 7, the one ModelBotScore reads for Monday in
  // linear mode.
  EXPECT_EQ(run->model().PlayerLevelsPerDayData(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 1}))
      << "only Sunday's count of the week before is kept";
  // The rank counts from 0 and the place from 1.
  EXPECT_EQ(run->system->LastSeen.LastSeenPlace, run->system->Observer.LastTimeSortedPlayerRank().Value() + 1)
      << "refreshed for the new week";

  // Results, then rewards (place 1 of league 0 and the first entry into league 1), paid when closed.
  engine::Task<> flow = run->orvik().ProcessRatingResults();
  run->popups.Close();
  EXPECT_EQ(run->wallets->Coins()->Count(), 0) << "nothing is paid before the rewards popup closes";
  run->popups.Close();
  ASSERT_TRUE(flow.IsCompletedSuccessfully());
  EXPECT_EQ(run->popups.opened, (std::vector<std::string>{"RatingResultsPopup", "RatingRewardsPopup"}));
  EXPECT_EQ(run->wallets->Coins()->Count(), 300 + 500);
  EXPECT_EQ(run->wallets->GetByKey("direction_hint")->Count(), 2);
  // Once the rewards are paid the stored results are removed, so they are not there to be paid
  // again.
  EXPECT_EQ(Stored(RatingSaveKeys::RATING_RESULTS_DATA), "<none>");

  playWeek(99, Local(2026, 12, 28));
  // Bots tied with row 99 rank behind the player, so the place is at most 100.
  const LeagueResults hold = *run->orvik().GetLeagueResults();
  EXPECT_EQ(hold.Status(), LeagueChangeStatus::Hold);
  EXPECT_GT(hold.Place, 60);
  EXPECT_LE(hold.Place, 100);
  EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 0, 1}));

  // With score 0 the player takes place 200 of 200 and drops from league 1 to league 0.
  playWeek(-1, Local(2027, 1, 4));
  EXPECT_EQ(*run->orvik().GetLeagueResults(), (LeagueResults{1, 200, 0, false})) << "league 0 was entered before";
  EXPECT_EQ(run->model().PlayerRatingModel(), (RatingProgressModel{0, 0, 0}));
  EXPECT_THAT(run->properties, ::testing::Contains(std::pair<std::string, std::string>{"league", "2"}));
  EXPECT_EQ(run->properties.back().first, "rating_place");
}

// The moved player and the new week reach the store as one record, after the results: a kill in
// between leaves the old week whole, and it is closed again with the same results.
TEST_F(RatingWeekTest, TheWeekEndStoresTheMovedPlayerAndTheNewWeekTogether) {
  clock.now = Local(2026, 12, 20, 23, 59, 50);
  auto run = Start();
  run->orvik().AddPlayerScore(5000, false);
  std::vector<std::string> writes;
  // Hooked up after the launch and the score, so the list holds the writes of the week's end
  // alone.
  run->save.onWrite = [&](std::string_view key) { writes.emplace_back(key); };
  run->Run(clock, 11);
  // The exact list proves both order and number: RATING_DATA comes last and once, though moving
  // the player and starting the week both change it. Without the hold around those two steps it
  // could appear twice.
  EXPECT_EQ(writes, (std::vector<std::string>{std::string(RatingSaveKeys::FIRST_LAUNCHED_RATING_ENDED),
                                              std::string(RatingSaveKeys::RATING_LAST_PROGRESS_DATA),
                                              std::string(RatingSaveKeys::RATING_RESULTS_DATA),
                                              std::string(RatingSaveKeys::RATING_DATA)}));
  const auto week = Core::PrefsSaveService(prefs).LoadJson<BotRatingSaveModel>(RatingSaveKeys::RATING_DATA);
  EXPECT_EQ(week.PlayerLeagueId, 1);
  EXPECT_EQ(week.PlayerScore, 0);
  EXPECT_EQ(week.LeagueEndDate, Local(2026, 12, 28));
  EXPECT_EQ(week.JoinLeaguesCount.at(1), 1);
}

TEST_F(RatingWeekTest, AWeekThatEndedWhileClosedIsClosedOnceInsideInit) {
  clock.now = Local(2026, 12, 16, 10);
  { auto run = Start(); }
  clock.now = Local(2027, 1, 6, 8);  // two and a half weeks later
  // Built by hand because Start would call Init at once, and the two signals have to be connected
  // before it.
  auto run = std::make_unique<RatingRun>(prefs, clock, true, 555);
  std::vector<std::string> order;
  engine::ScopedConnection ended = run->rating().OnLeagueEnded.Connect([&](const LeagueResults&) { order.push_back("ended"); });
  engine::ScopedConnection init = run->rating().OnInitialized.Connect([&] { order.push_back("initialized"); });
  run->orvik().Init();
  EXPECT_EQ(order, (std::vector<std::string>{"ended", "initialized"}));
  // Three Mondays went by, 21 and 28 December and 4 January, yet one end is raised and the new
  // week runs to the Monday after the 6th.
  EXPECT_EQ(run->model().LeagueEndDate(), Local(2027, 1, 11));
  ASSERT_TRUE(run->orvik().GetLeagueResults());
  EXPECT_EQ(run->orvik().GetLeagueResults()->CompletedLeague, 0);
  // Further ticks must not find another missed week to close.
  run->Run(clock, 3);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(RatingWeekTest, ProfileChangesReachThePlayersRowOnly) {
  clock.now = Local(2026, 12, 16, 10);
  auto run = Start();
  // Id 5 is a bot and the player is id 0, so this change has to be passed over.
  run->system->Profiles.ProfileDataChanged.Raise(ProfileData{5, 1, "Bot"});
  EXPECT_NE(run->rating().GetPlayerLeague()->GetMemberById(0).Profile.Name, "Bot");
  run->system->Profiles.SavePlayerName("Zed");
  EXPECT_EQ(run->rating().GetPlayerLeague()->GetMemberById(0).Profile.Name, "Zed");
  EXPECT_EQ(Stored(RatingSaveKeys::PLAYER_NAME), "Zed");
  run->model().IncreaseLeagueJoinsCount(3, 1);
  run->model().IncreaseLeagueJoinsCount(4, 1);
  EXPECT_EQ(run->rating().GetNextNotRewardedLeagueId(2), 5);
  EXPECT_EQ(run->rating().GetNextNotRewardedLeagueId(5), -1);
}

}  // namespace
}  // namespace BW::Rating
