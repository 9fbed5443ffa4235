/*
 * Tests the gift rules, the results flow and the payment that must survive a kill. Most tests
 * store a finished week first, start a run over the same store and close fake popups by hand to
 * move the flow on. The kill test forks a child that dies in the middle of a payment, then
 * restarts over the same SQLite file. For that it uses wallets that live in the store, since
 * counts held in memory would die with the child.
 */
#include "rating/OrvikRatingService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "core/SaveKeys.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/testing/TempDirectory.h"
#include "rating/RatingTestSupport.h"

namespace BW::Rating {
namespace {

using Core::RatingSaveKeys;
using Economy::PaymentValue;
using Testing::Local;
using Testing::RatingRun;

RatingGiftData Gift(std::vector<PaymentValue> awards, GiftType type = GiftType::Small) { return {type, std::move(awards)}; }

// Each row gives the completed league, the place, the next league and whether that league is
// entered for the first time, then the gifts expected. Every league has two gift places, so place
// 80 or 150 is outside them.
TEST(OrvikRewardsTest, PlaceAndLeagueChangeGifts) {
  RatingRewardsSettings settings;
  settings.LeaguesRewards.resize(6);
  for (auto& league : settings.LeaguesRewards) {
    league.Places = {Gift({{"coins", 100}}), Gift({})};  // place 2's gift has no awards and still shows
    league.FirstOpen = Gift({{"coins", 500}}, GiftType::Large);
    league.Holding = Gift({{"coins", 20}});
  }
  // Only league 4 has an empty first-entry gift, which the last case reaches by promotion from
  // league 3.
  settings.LeaguesRewards[4].FirstOpen = Gift({});
  OrvikRewardsService rewards(settings, Testing::RatingRun::MakeWallets());
  struct Case {
    LeagueResults results;
    bool place;
    std::optional<std::int32_t> change;  // coins of the league-change gift
  };
  const std::vector<Case> cases = {
      {{2, 1, 3, true}, true, 500},           // promotion into a new league
      {{2, 1, 3, false}, true, std::nullopt},  // promotion into a league entered before
      {{2, 80, 2, false}, false, 20},          // hold without a place gift
      {{2, 2, 2, false}, true, std::nullopt},  // hold on a gift place (the empty one)
      {{2, 150, 1, false}, false, std::nullopt},
      {{2, 2, 1, false}, true, std::nullopt},  // a demotion from a gift place
      {{3, 1, 4, true}, true, std::nullopt},   // an empty first-entry gift is dropped
  };
  for (const Case& c : cases) {
    const RatingRewardResult r = rewards.GetRewards(c.results);
    EXPECT_EQ(r.Place.has_value(), c.place) << c.results.CompletedLeague << "@" << c.results.Place;
    // Reading the first award needs no check for an empty list, because GetRewards drops a
    // league-change gift without awards.
    EXPECT_EQ(r.ChangeReward ? std::optional<std::int32_t>(r.ChangeReward->Awards[0].Amount) : std::nullopt, c.change)
        << c.results.CompletedLeague << "@" << c.results.Place << "->" << c.results.NextLeague;
  }
  EXPECT_EQ(rewards.GetRewards({2, 1, 3, true}).Gifts().front(), Gift({{"coins", 100}})) << "the place gift first";
}

class RatingResultsFlowTest : public ::testing::Test {
 protected:
  // Stores place 1 in league 0 with a first promotion to league 1, before any run exists, so that
  // Init finds it. The zone member is already built at this point, so Local works in the pinned
  // time zone.
  RatingResultsFlowTest() {
    clock.now = Local(2026, 12, 16, 10);
    Core::PrefsSaveService(prefs).SaveJson(RatingSaveKeys::RATING_RESULTS_DATA, LeagueResults{0, 1, 1, true});
  }
  Testing::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  Testing::SetClock clock;
};

// One call joins during the results popup and another during the rewards popup. Three tasks
// finish, but there is one start signal and one pair of popups.
TEST_F(RatingResultsFlowTest, SecondCallWhileTheFlowRunsJoinsIt) {
  RatingRun run(prefs, clock);
  run.orvik().Init();
  int started = 0;
  engine::ScopedConnection c = run.orvik().ResultsShowStarted.Connect([&] { ++started; });
  engine::Task<> first = run.orvik().ProcessOnStart();
  engine::Task<> second = run.orvik().ProcessRatingResults();
  EXPECT_EQ(run.popups.opened.size(), 1u);
  // Closing the results popup lets the flow go on and open the rewards popup, which the third call
  // then meets.
  run.popups.Close();
  engine::Task<> third = run.orvik().ProcessRatingResults();
  run.popups.Close();
  EXPECT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully() && third.IsCompletedSuccessfully());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(run.popups.opened.size(), 2u);
  // 300 from the place gift and 500 from the first entry into league 1. A second payment would
  // show as 1600.
  EXPECT_EQ(run.wallets->Coins()->Count(), 800) << "paid once";
  EXPECT_TRUE(run.orvik().ProcessRatingResults().IsCompleted()) << "nothing left to show";
}

// Every wallet is looked up before the payment is stored, so the missing key stops it while the
// coins still stand at 5.
TEST_F(RatingResultsFlowTest, AnUnknownWalletPaysNothingAndKeepsTheResults) {
  auto wallets = std::make_shared<Economy::FakeWalletService>();
  wallets->Put("coins", 5);  // no "direction_hint": the place gift names it after the coins
  RatingRun run(prefs, clock, true, 1234, std::nullopt, wallets);
  run.orvik().Init();
  engine::Task<> flow = run.orvik().ProcessRatingResults();
  // The first close ends the results popup, the second the rewards popup; the payment is only
  // tried after that.
  run.popups.Close();
  run.popups.Close();
  ASSERT_TRUE(flow.IsFaulted());
  EXPECT_THROW(flow.Result(), std::runtime_error);
  EXPECT_EQ(wallets->Coins()->Count(), 5) << "the coins before the unknown key are not paid either";
  EXPECT_TRUE(run.orvik().GetLeagueResults());
  EXPECT_FALSE(Core::PrefsSaveService(prefs).HasKey(RatingSaveKeys::RATING_REWARDS_PAYMENT));

  // With the wallet registered, the kept results can be paid by a new flow in the same run: 5 +
  // 300 + 500 = 805 coins.
  wallets->Put("direction_hint", 0);
  engine::Task<> again = run.orvik().ProcessRatingResults();
  run.popups.Close();
  run.popups.Close();
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(wallets->Coins()->Count(), 805);
}

// The first run has the league off and must clear the store without opening a popup. The second
// run shares its preferences, so finding no results there proves that they were dropped from the
// store and not just from memory.
TEST_F(RatingResultsFlowTest, OffLeagueDropsStoredResultsAndLaterWeeksReplaceUnseenOnes) {
  {
    RatingRun off(prefs, clock, false);
    off.orvik().Init();
    ASSERT_TRUE(off.orvik().GetLeagueResults());
    EXPECT_TRUE(off.orvik().ProcessOnStart().IsCompleted());
    EXPECT_TRUE(off.popups.opened.empty());
    EXPECT_FALSE(Core::PrefsSaveService(prefs).HasKey(RatingSaveKeys::RATING_RESULTS_DATA));
  }
  RatingRun run(prefs, clock);
  run.orvik().Init();
  EXPECT_FALSE(run.orvik().GetLeagueResults());
  int received = 0;
  engine::ScopedConnection c = run.orvik().ResultsReceived().Connect([&] { ++received; });
  // Raised straight on the engine's signal, so no week has to be played out. The second result
  // replaces the first, but each one is announced.
  run.rating().OnLeagueEnded.Raise(LeagueResults{0, 70, 0, false});
  run.rating().OnLeagueEnded.Raise(LeagueResults{1, 3, 2, true});
  EXPECT_EQ(received, 2);
  EXPECT_EQ(*run.orvik().GetLeagueResults(), (LeagueResults{1, 3, 2, true}));
  EXPECT_EQ(Core::PrefsSaveService(prefs).LoadJson<LeagueResults>(RatingSaveKeys::RATING_RESULTS_DATA),
            (LeagueResults{1, 3, 2, true}));
}

// Stored wallets over the save service, so a killed process's payments are what the store holds.
class StoredWallet final : public Economy::IWallet {
 public:
  StoredWallet(Core::ISaveService& save, std::string key) : save_(save), key_(std::move(key)) {}
  const std::string& Key() const override { return key_; }
  // Reads the store on every call and keeps no copy, so a wallet built after a restart sees
  // exactly what was written before the kill.
  std::int32_t Count() const override { return save_.LoadInt(Core::SaveKeys::GetWalletKey(key_), 0); }
  engine::Signal<>& CountChanged() override { return changed_; }
  void Add(std::int32_t count) override { Set(Count() + count); }
  void Remove(std::int32_t count) override { Set(Count() - count); }
  void Set(std::int32_t count) override {
    // One save per Set, which the kill test relies on when it counts writes.
    save_.Save(Core::SaveKeys::GetWalletKey(key_), count);
    changed_.Raise();
  }

 private:
  Core::ISaveService& save_;
  std::string key_;
  engine::Signal<> changed_;
};

class StoredWallets final : public Economy::IWalletService {
 public:
  explicit StoredWallets(Core::ISaveService& save)
      : coins_(std::make_shared<StoredWallet>(save, "coins")), hints_(std::make_shared<StoredWallet>(save, "direction_hint")) {}
  std::shared_ptr<Economy::IWallet> GetByKey(std::string_view key) override {
    if (key == "coins") return coins_;
    if (key == "direction_hint") return hints_;
    // An unknown key throws, which the tracker's lookup turns into a missing wallet.
    throw std::logic_error("No wallet " + std::string(key));
  }
  bool EnoughFunds(const PaymentValue&) override { return true; }
  bool ProcessTransaction(const Economy::Offer&) override { return false; }
  std::shared_ptr<Economy::IWallet> Coins() override { return coins_; }
  std::vector<std::shared_ptr<Economy::IWallet>> SafeAwards() override { return {}; }
  bool IsRewardedAdWallet(std::string_view) override { return false; }

 private:
  std::shared_ptr<StoredWallet> coins_;
  std::shared_ptr<StoredWallet> hints_;
};

// A run of the league over `save` with stored wallets.
struct StoredRun {
  // Init runs in the constructor, so an interrupted payment is already finished when the object is
  // ready. The system gets pointers to loop and random; they are declared before it and so are
  // destroyed after it.
  StoredRun(Core::ISaveService& save, Testing::SetClock& clock) : wallets(std::make_shared<StoredWallets>(save)) {
    RatingSystemArgs args;
    args.save = &save;
    args.time = &clock;
    args.loop = &loop;
    args.wallets = wallets;
    args.random = &random;
    args.ratingEnabled = true;
    args.popups = popups.Opener();
    args.seeds = [] { return 1234; };
    system = std::make_unique<RatingSystem>(Testing::ShippedSettings(), args);
    system->Orvik.Init();
  }
  engine::FrameLoop loop;
  std::shared_ptr<StoredWallets> wallets;
  engine::ScriptedRandom random;
  Testing::FakePopups popups;
  std::unique_ptr<RatingSystem> system;
};

// Kills the payer after each write of the payment in turn; the next start must end with every
// award paid exactly once and the results gone.
TEST_F(RatingResultsFlowTest, AKillAtAnyStepOfThePaymentNeitherPaysTwiceNorLosesAReward) {
  const engine::testing::TempDirectory dir{"rating-payment-kill"};
  // The payment makes five writes: the record, the coins, the hints, the removal of the results
  // and the removal of the record. A new wallet among the awards would add a step.
  for (int step = 1; step <= 5; ++step) {
    // A file for each step, so nothing left by one kill can help or spoil the next.
    const auto file = dir / ("store" + std::to_string(step) + ".sqlite");
    {
      // The scope closes the database before fork, because an open SQLite connection must not be
      // carried into a child process.
      Core::PrefsSaveService save(std::make_shared<engine::SqlitePreferences>(file));
      save.SaveJson(RatingSaveKeys::RATING_RESULTS_DATA, LeagueResults{0, 1, 1, true});
      save.Save(Core::SaveKeys::GetWalletKey("coins"), 40);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Core::PrefsSaveService inner(std::make_shared<engine::SqlitePreferences>(file));
      Testing::WriteWatchingSave save(inner);
      StoredRun run(save, clock);
      engine::Task<> flow = run.system->Orvik.ProcessOnStart();
      // Closes the results popup before the hook is set, so writes made by Init or the start of
      // the flow are not counted.
      run.popups.Close();
      int writes = 0;
      save.onWrite = [&](std::string_view) {
        // SIGKILL cannot be caught, so no destructor or exit handler runs and only what had
        // reached the store remains.
        if (++writes == step) raise(SIGKILL);
      };
      // Closing the rewards popup runs the whole payment inside this call, and the child dies in
      // it.
      run.popups.Close();
      // Leaves without running the parent's exit handlers or the rest of the test in the child.
      // The parent then sees a normal exit and fails the step.
      _exit(3);  // the payment made fewer writes than this step
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;

    Core::PrefsSaveService save(std::make_shared<engine::SqlitePreferences>(file));
    // Steps 1 to 4 leave the payment record behind, and Init finishes it here. After step 5 both
    // keys are gone and there is nothing left to do.
    StoredRun restart(save, clock);
    engine::Task<> flow = restart.system->Orvik.ProcessOnStart();
    while (!restart.popups.open.empty()) restart.popups.Close();
    ASSERT_TRUE(flow.IsCompletedSuccessfully()) << "step " << step;
    // 840 for each step. A lost payment would leave 40, and adding the awards twice would give
    // 1640.
    EXPECT_EQ(restart.wallets->Coins()->Count(), 40 + 300 + 500) << "step " << step;
    EXPECT_EQ(restart.wallets->GetByKey("direction_hint")->Count(), 2) << "step " << step;
    EXPECT_FALSE(save.HasKey(RatingSaveKeys::RATING_RESULTS_DATA)) << "step " << step;
    EXPECT_FALSE(save.HasKey(RatingSaveKeys::RATING_REWARDS_PAYMENT)) << "step " << step;
  }
}

}  // namespace
}  // namespace BW::Rating
