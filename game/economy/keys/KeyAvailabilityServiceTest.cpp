/*
 * Runs the key rules against real wallets and a save store on disk, drawing the answer for a run
 * of levels as a string of 'k' and '.'. The deposit tests at the end use the same fixture.
 */
#include "economy/keys/KeyAvailabilityService.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/EconomyTestSupport.h"

namespace BW::Economy {
namespace {

// The store is declared first because the wallets' initialiser already uses it. The deposit is
// switched on only for an interval above 0.
struct Keys {
  Testing::StoreOnDisk store;
  std::shared_ptr<WalletService> wallets = Testing::MakeWallets(store.Save());
  std::shared_ptr<KeyDeposit> deposit;
  std::shared_ptr<KeyAvailabilityService> service;
  Keys(int unlock, int interval) {
    deposit = std::make_shared<KeyDeposit>(wallets->GetByKey("keys"), interval > 0);
    service = std::make_shared<KeyAvailabilityService>(unlock, interval, store.Save(), deposit);
  }
  // 'k' where a level gets a key, '.' where not, for levels 1..n.
  std::string Levels(int n) const {
    std::string out;
    for (int level = 1; level <= n; ++level) out += service->CanCreate(level) ? 'k' : '.';
    return out;
  }
};

TEST(KeyAvailabilityServiceTest, KeysLieFromTheUnlockLevelOnAndAnIntervalAfterTheLastCollectedOne) {
  Keys k(5, 3);
  EXPECT_EQ(k.Levels(9), "....kkkkk");
  EXPECT_FALSE(k.service->IsUnlocked(4));
  EXPECT_TRUE(k.service->IsUnlocked(5));
  k.service->CollectKey(5);
  // Collecting saves the level but adds no key, so the test does that separately.
  k.deposit->Add(1);
  EXPECT_EQ(k.Levels(10), ".......kkk") << "not on 5 again (a replay), not on 6 or 7; 8, and 9 when 8's was left";
  // One key plus two reaches the capacity of three, which blocks even the levels past the
  // interval.
  k.deposit->Add(2);
  EXPECT_EQ(k.Levels(10), "..........") << "a full deposit";
  // A second service on the reopened store shows that the level was saved, not just remembered.
  KeyAvailabilityService restarted(5, 3, k.store.Reopen(), k.deposit);
  EXPECT_EQ(restarted.LastCollectedLevel(), 5);
}

TEST(KeyAvailabilityServiceTest, AnIntervalOfZeroOrLessSwitchesKeysOffEverywhere) {
  for (int interval : {0, -2}) {
    Keys k(1, interval);
    EXPECT_EQ(k.Levels(12), "............");
    EXPECT_FALSE(k.service->IsUnlocked(50));
  }
}

TEST(KeyDepositTest, RemovingAKeyAtZeroKeysDoesNothing) {
  Keys k(1, 1);
  int changes = 0;
  auto c = k.deposit->Wallet().CountChanged().Connect([&] { ++changes; });
  k.deposit->Remove();
  EXPECT_EQ(k.deposit->Count(), 0);
  EXPECT_EQ(changes, 0);
  k.deposit->Add(3);
  EXPECT_TRUE(k.deposit->IsFull());
  k.deposit->Remove();
  EXPECT_EQ(k.deposit->Count(), 2);
  EXPECT_FALSE(k.deposit->IsFull());
}

}  // namespace
}  // namespace BW::Economy
