/*
 * Pins down the wallets' rules: what a transaction does to both counts, when initial counts apply,
 * that a change is stored before it is announced, and where a count stops. The tests build wallets
 * with MakeWallets over a StoreOnDisk of their own, and play a restart by building again over the
 * reopened store. Listeners write into local vectors, so the order and number of signals are
 * checked along with the counts. The last test begins with JSON text and runs it through the
 * settings loader first.
 */
#include "economy/wallets/WalletService.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/EconomyTestSupport.h"
#include "engine/core/Log.h"

namespace BW::Economy {
namespace {

using Testing::MakeWallets;
using Testing::SmallWallets;
using Testing::StoreOnDisk;

TEST(WalletServiceTest, TransactionsPayThePriceThenThePayoutOrFailWithTheOffer) {
  // payoutAfter is the count of the offer's payout wallet, so it equals coinsAfter when both sides
  // are coins. events names the wallets in the order they signal.
  struct Case {
    const char* name;
    std::int32_t coins;
    Offer offer;
    std::int32_t coinsAfter;
    std::int32_t payoutAfter;
    bool result;
    std::vector<std::string> events;
  };
  const Offer skin{{"coins", 900}, {"ball_skin_2", 1}};
  // 899 against a price of 900 fails and changes nothing, while 900 passes and leaves 0. A
  // negative price adds to the wallet: 5 - (-3) = 8. In the last case coins go 2, 0, 5 and signal
  // twice.
  const std::vector<Case> cases = {
      {"one short", 899, skin, 899, 0, false, {}},
      {"exactly", 900, skin, 0, 1, true, {"coins", "ball_skin_2"}},
      {"free price", 0, Offer{{"coins", 0}, {"ball_skin_2", 1}}, 0, 1, true, {"coins", "ball_skin_2"}},
      {"negative price", 5, Offer{{"coins", -3}, {"ball_skin_2", 1}}, 8, 1, true, {"coins", "ball_skin_2"}},
      {"same wallet", 2, Offer{{"coins", 2}, {"coins", 5}}, 5, 5, true, {"coins", "coins"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so no count carries over from the one before.
    StoreOnDisk store;
    auto wallets = MakeWallets(store.Save());
    // Set before the listeners connect, so its signal does not show up in events.
    wallets->Coins()->Set(c.coins);
    std::vector<std::string> events;
    std::vector<Offer> failed;
    auto a = wallets->Coins()->CountChanged().Connect([&] { events.push_back("coins"); });
    auto b = wallets->GetByKey("ball_skin_2")->CountChanged().Connect([&] { events.push_back("ball_skin_2"); });
    auto f = wallets->TransactionFailed.Connect([&](const Offer& o) { failed.push_back(o); });
    EXPECT_EQ(wallets->EnoughFunds(c.offer.Price), c.result);
    EXPECT_EQ(wallets->ProcessTransaction(c.offer), c.result);
    EXPECT_EQ(wallets->Coins()->Count(), c.coinsAfter);
    EXPECT_EQ(wallets->GetByKey(c.offer.Payout.WalletKey)->Count(), c.payoutAfter);
    EXPECT_EQ(events, c.events);
    // A failed transaction hands its offer to TransactionFailed exactly once; a successful one
    // does not raise it.
    EXPECT_EQ(failed, c.result ? std::vector<Offer>{} : std::vector<Offer>{c.offer});
  }
}

TEST(WalletServiceTest, InitialCountsAreWrittenOnceAndStoredCountsWinAfterARestart) {
  StoreOnDisk store;
  {
    // Only direction_hint is overridden, so coins start with the settings' 100.
    auto wallets = MakeWallets(store.Save(), SmallWallets(), {{{"direction_hint", 1}}});
    EXPECT_EQ(wallets->Coins()->Count(), 100);
    EXPECT_EQ(wallets->GetByKey("direction_hint")->Count(), 1) << "the override beats the settings";
    EXPECT_EQ(store.Save()->LoadInt("com.bw.wallet_coins", -1), 100);
    // Leaves a stored 0 behind, to show later that zero counts as stored. The coins are left at
    // 100 - 30 = 70.
    wallets->GetByKey("keys")->Set(0);
    wallets->Coins()->Remove(30);
  }
  auto settings = SmallWallets();
  // The second start offers 10 everywhere and 7 for direction_hint, values that would show up if
  // an initial count replaced a stored one.
  for (auto& wallet : settings->Wallets) wallet.InitialCount = 10;
  auto wallets = MakeWallets(store.Reopen(), settings, {{{"direction_hint", 7}}});
  EXPECT_EQ(wallets->Coins()->Count(), 70);
  EXPECT_EQ(wallets->GetByKey("direction_hint")->Count(), 1);
  EXPECT_EQ(wallets->GetByKey("keys")->Count(), 0) << "a stored 0 wins";
}

TEST(WalletServiceTest, ChangesAreStoredBeforeTheyAreAnnouncedAndHaveNoFloor) {
  StoreOnDisk store;
  auto wallets = MakeWallets(store.Save());
  auto keys = wallets->GetByKey("keys");
  keys->Set(3);
  std::vector<int> seen;
  // Reads the store and not the wallet when the signal comes, so each value shows what was already
  // saved. The -99 would mean that the key is missing.
  auto c = keys->CountChanged().Connect([&] { seen.push_back(store.Save()->LoadInt("com.bw.wallet_keys", -99)); });
  keys->Remove(5);
  // 3 - 5 gives -2, and adding 0 signals again with -2. Set then gives 7 and Clear gives 0, so
  // four calls leave four values.
  keys->Add(0);
  keys->Set(7);
  keys->Clear();
  EXPECT_EQ(seen, (std::vector<int>{-2, -2, 7, 0}));
}

TEST(WalletServiceTest, ACountPastThe32BitRangeStopsAtItsEndWithAnError) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  // Log output goes to the capturing sink while this object lives, so the test can look for the
  // error.
  engine::ScopedLogSink scoped(log);
  StoreOnDisk store;
  auto wallets = MakeWallets(store.Save());
  auto coins = wallets->Coins();
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  // One below the top, so adding 5 passes the end by 4 and the count stops at max.
  coins->Set(max - 1);
  coins->Add(5);
  EXPECT_EQ(coins->Count(), max);
  EXPECT_TRUE(log->Contains("Wallet 'coins'", engine::LogLevel::Error));
  // The same at the lower end: min + 1 - 3 is 2 below the range.
  coins->Set(min + 1);
  coins->Remove(3);
  EXPECT_EQ(coins->Count(), min);
  // Clear raises a negative count to 0 just as it lowers a positive one.
  coins->Set(-1);
  coins->Clear();
  EXPECT_EQ(coins->Count(), 0);
  // The default of 1 differs from the expected 0, so this passes only if the 0 was really stored.
  EXPECT_EQ(store.Reopen()->LoadInt("com.bw.wallet_coins", 1), 0);
}

TEST(WalletServiceTest, UnknownOrRepeatedKeysAreProgrammingErrors) {
  StoreOnDisk store;
  auto wallets = MakeWallets(store.Save());
  EXPECT_THROW(wallets->GetByKey("nope"), std::logic_error);
  EXPECT_TRUE(wallets->IsRewardedAdWallet("ad_paint_skin_1"));
  EXPECT_FALSE(wallets->IsRewardedAdWallet("coins"));
  ASSERT_EQ(wallets->SafeAwards().size(), 3u);
  // The safe counters keep the order of their keys in the settings.
  EXPECT_EQ(wallets->SafeAwards()[2]->Key(), "safe_award_3");
  auto twice = SmallWallets();
  // A second coins entry makes the constructor's emplace fail, which it turns into the exception.
  twice->Wallets.push_back({"coins", "", 1});
  EXPECT_THROW(MakeWallets(store.Save(), twice), std::logic_error);
}

TEST(WalletsSettingsTest, ABrokenFileNamesTheFieldAndStillGivesEveryRequiredWallet) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  // Three things are wrong in this text: Wallets[1] repeats the coins key, Wallets[2] has a word
  // for its count, and only one safe counter is listed.
  const auto json = nlohmann::json::parse(R"({"Wallets": [{"Key": "coins", "InitialCount": 5},
      {"Key": "coins", "InitialCount": 9}, {"Key": "ball_skin_1", "InitialCount": "one"}],
      "SafeAwardsWalletKeys": ["safe_award_1"]})");
  const WalletsSettings settings = WalletsSettings::FromJson(json, "wallets.json");
  EXPECT_TRUE(log->Contains("wallets.json"));
  EXPECT_TRUE(log->Contains("Wallets[1].Key"));
  EXPECT_TRUE(log->Contains("Wallets[2].InitialCount"));
  // The first coins entry wins, so 5 is kept and 9 is not. The list of safe counters is filled up
  // to three.
  EXPECT_EQ(settings.Wallets.front().InitialCount, 5);
  EXPECT_EQ(settings.SafeAwardsWalletKeys.size(), 3u);
  StoreOnDisk store;
  auto wallets = MakeWallets(store.Save(), std::make_shared<WalletsSettings>(settings));
  // The text does not mention piggy_bank_stars, so the loader added it. The count of ball_skin_1
  // could not be read and became 0.
  EXPECT_EQ(wallets->GetByKey("piggy_bank_stars")->Count(), 0);
  EXPECT_EQ(wallets->GetByKey("ball_skin_1")->Count(), 0);
}

}  // namespace
}  // namespace BW::Economy
