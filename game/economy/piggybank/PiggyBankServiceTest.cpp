/*
 * Drives the piggy bank through filling, payout at start, breaking and a bad remote capacity.
 * Restarts are simulated by rebuilding the wallets and the service over the same store, so
 * whatever survives must have been saved.
 */
#include "economy/piggybank/PiggyBankService.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "economy/EconomyTestSupport.h"
#include "engine/core/Log.h"

namespace BW::Economy {
namespace {

// Keeps each score with its recalculate flag, so a test can check both the amount and the number
// of calls.
struct RecordingRating final : Rating::IOrvikRatingService {
  std::vector<std::pair<std::int32_t, bool>> scores;
  bool IsActive() const override { return true; }
  void Init() override {}
  void NotifyLevelCompleted() override {}
  engine::Task<> ProcessRatingResults() override { co_return; }
  engine::Task<> ProcessOnStart() override { co_return; }
  void AddPlayerScore(std::int32_t score, bool recalculate) override { scores.emplace_back(score, recalculate); }
};

struct Bank {
  Testing::StoreOnDisk store;
  std::shared_ptr<RecordingRating> rating = std::make_shared<RecordingRating>();
  std::shared_ptr<WalletService> wallets;
  std::shared_ptr<PiggyBankService> bank;
  explicit Bank(std::int32_t capacity = 100) { Restart(capacity); }
  // The rating recorder is kept across restarts, while wallets and bank are built anew from the
  // reopened store.
  void Restart(std::int32_t capacity = 100) {
    bank.reset();
    wallets = Testing::MakeWallets(store.Reopen());
    PiggyBankSettings settings;
    settings.CoinsPerLevel = 10;
    // Differs from the usual remote capacity of 100, so a test can tell which of the two the bank
    // took.
    settings.Capacity = 250;
    bank = std::make_shared<PiggyBankService>(wallets, settings, store.Save(), capacity, rating);
  }
};

TEST(PiggyBankServiceTest, FillsPerLevelPastItsCapacityAndStarsOnlyWhileTheLeagueRuns) {
  Bank b;
  int changes = 0;
  auto c = b.bank->Model().CoinsChanged.Connect([&] { ++changes; });
  // Nine levels of 10 coins make 90, still below 100. Levels 0, 2, 4, 6 and 8 bring a star each,
  // hence the 5 below.
  for (int level = 0; level < 9; ++level) b.bank->AddCoins(level % 2 == 0);
  EXPECT_FALSE(b.bank->Model().IsFull());
  b.bank->AddCoins(false);
  EXPECT_TRUE(b.bank->Model().IsFull());
  b.bank->AddCoins(false);
  EXPECT_EQ(b.bank->Model().Coins(), 110);
  EXPECT_EQ(b.bank->Model().Stars(), 5);
  // Nine additions in the loop and two after it, each raising the signal once.
  EXPECT_EQ(changes, 11);
  b.Restart();
  EXPECT_EQ(b.bank->Model().Coins(), 110) << "the bank is two stored wallets";
}

TEST(PiggyBankServiceTest, AFullBankIsPaidOutAtTheNextStartWithoutCountingAsABreak) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  Bank b;
  b.wallets->GetByKey("piggy_bank")->Set(120);
  b.wallets->GetByKey("piggy_bank_stars")->Set(4);
  b.Restart();
  b.bank->ProcessOnStart();
  EXPECT_TRUE(log->Contains("Piggy bank is full on start: add 120 coins, 4 stars", engine::LogLevel::Info));
  // The test wallets start with 100 coins, and the payout adds 120.
  EXPECT_EQ(b.wallets->Coins()->Count(), 220);
  EXPECT_EQ(b.rating->scores, (std::vector<std::pair<std::int32_t, bool>>{{4, true}}));
  EXPECT_EQ(b.bank->Model().Coins(), 0);
  EXPECT_EQ(b.bank->Model().Stars(), 0);
  EXPECT_TRUE(b.bank->Model().IsFirstTime());
  EXPECT_FALSE(b.store.Save()->HasKey(Core::SaveKeys::PIGGY_BANK_BROKEN));
  // One coin short of the capacity, to pin the boundary.
  b.wallets->GetByKey("piggy_bank")->Set(99);
  b.bank->ProcessOnStart();
  EXPECT_EQ(b.wallets->Coins()->Count(), 220) << "a bank below capacity stays";
}

TEST(PiggyBankServiceTest, BreakEmptiesBothWalletsBeforeOneResetAndEndsTheFirstTimeForGood) {
  Bank b;
  b.bank->AddCoins(true);
  // Records what a listener reads at the moment of the signal. A single {0, 0} proves that both
  // wallets were already empty and that the signal came once.
  std::vector<std::pair<int, int>> atReset;
  auto c = b.bank->Model().CoinsReset.Connect([&] { atReset.emplace_back(b.bank->Model().Coins(), b.bank->Model().Stars()); });
  b.bank->Break();
  EXPECT_EQ(atReset, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_FALSE(b.bank->Model().IsFirstTime());
  b.Restart();
  EXPECT_FALSE(b.bank->Model().IsFirstTime());
}

TEST(PiggyBankServiceTest, ACapacityOfZeroOrLessIsReportedAndTheSettingsCapacityStandsIn) {
  for (std::int32_t capacity : {0, -5}) {
    SCOPED_TRACE(capacity);
    // The sink has to be in place before the bank is built, because the constructor reports the
    // bad capacity.
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::ScopedLogSink scoped(log);
    Bank b(capacity);
    EXPECT_TRUE(log->Contains("piggy_bank_capacity", engine::LogLevel::Error));
    EXPECT_EQ(b.bank->Model().Capacity(), 250);
    b.bank->AddCoins(false);
    // Ten coins would fill a bank of capacity 0 or -5; against 250 they do not, so the start below
    // pays nothing out and the 10 remain.
    EXPECT_FALSE(b.bank->Model().IsFull());
    b.bank->ProcessOnStart();
    EXPECT_EQ(b.bank->Model().Coins(), 10);
  }
}

}  // namespace
}  // namespace BW::Economy
