/*
 * Checks who pays for a hint and when, using fake ads, wallets, analytics and remote values around
 * a real GameModel. A flow that needs an ad stays suspended until the test calls Finish, so a test
 * can change the level in between. The checks then compare wallet counts, reported uses and the
 * model's state.
 */
#include "gameplay/GameHintsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ads/FakeAdsService.h"
#include "analytics/FakeAnalyticsService.h"
#include "economy/FakeWalletService.h"
#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "remote/FakeRemoteConfigProvider.h"

namespace BW::Gameplay {
namespace {

using Ads::AdCallbackResult;
using Ads::AdFailureReason;

// Everything one hint flow touches, built fresh for each case so that counts and requests start
// from zero.
struct HintsFixture {
  engine::FrameLoop loop;
  std::shared_ptr<Ads::FakeAdsService> ads = std::make_shared<Ads::FakeAdsService>();
  std::shared_ptr<Analytics::FakeAnalyticsService> analytics = std::make_shared<Analytics::FakeAnalyticsService>();
  std::shared_ptr<Economy::FakeWalletService> wallets = std::make_shared<Economy::FakeWalletService>();
  std::shared_ptr<Remote::FakeRemoteConfigService> remote = std::make_shared<Remote::FakeRemoteConfigService>();
  std::shared_ptr<Economy::FakeWallet> hints;
  std::shared_ptr<Economy::FakeWallet> coins;
  std::shared_ptr<GameModel> model;
  std::optional<GameHintsService> service;
  int failedTransactions = 0;
  // Declared last, so it is destroyed first: the handler that captures this is disconnected before
  // the other members go.
  engine::ScopedConnection failed;

  // The model is left unstarted, since some tests need the state before Start; the others call
  // Start themselves.
  HintsFixture(int hintCount, const char* price, int coinCount) {
    hints = wallets->Put(Economy::WalletKey::DirectionHint, hintCount);
    coins = wallets->Put(Economy::WalletKey::Coins, coinCount);
    remote->Provider->Values["direction_hint_price"] = price;
    failed = wallets->TransactionFailed.Connect([this](const Economy::Offer&) { ++failedTransactions; });
    model = std::make_shared<GameModel>(LevelFromText({"#####", "#S..#", "#####"}, "hint_level"), GameModelInitData{},
                                        GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr});
    // The service reads the price in its constructor, so the remote value has to be set before
    // this line.
    service.emplace(ads, analytics, wallets, remote);
  }
};

TEST(GameHintsService, PaysFromTheWalletThenCoinsThenAnAd) {
  struct Case {
    const char* name;
    int hints;
    const char* price;
    int coins;
    std::optional<AdCallbackResult> ad;  // the rewarded ad's outcome, when one is expected
    int hintsAfter;
    int coinsAfter;
    bool arrowOn;
    int failedTransactions;
  };
  // With coins, 120 - 50 leaves 70 and the bought hint is spent at once, so the hint count ends at
  // 0. With 30 coins the price of 50 is refused, which counts as one failed transaction and asks
  // for no ad. A watched ad also leaves 0 hints, as the one it adds is used straight away.
  const Case cases[] = {
      {"a hint in the wallet", 2, "50", 100, std::nullopt, 1, 100, true, 0},
      {"coins buy one", 0, "50", 120, std::nullopt, 0, 70, true, 0},
      {"too few coins, no ad instead", 0, "50", 30, std::nullopt, 0, 30, false, 1},
      {"no price: an ad watched", 0, "0", 30, AdCallbackResult::Completed(), 0, 30, true, 0},
      {"no price: an ad dismissed", 0, "0", 30, AdCallbackResult::Failed(AdFailureReason::Dismissed), 0, 30, false, 0},
      {"a negative price is no price", 0, "-40", 30, AdCallbackResult::Completed(), 0, 30, true, 0},
  };
  for (const Case& c : cases) {
    HintsFixture f(c.hints, c.price, c.coins);
    f.model->Start();
    f.service->UseDirectionHint(f.model);
    // The request is made before UseDirectionHint returns, because the coroutine runs up to its
    // first real wait.
    ASSERT_EQ(f.ads->Requests.size(), c.ad ? 1u : 0u) << c.name;
    if (c.ad) {
      EXPECT_EQ(f.ads->Requests[0].placement, "hint_bulb") << c.name;
      EXPECT_TRUE(f.ads->Requests[0].rewarded) << c.name;
      f.ads->Finish(*c.ad);
    }
    EXPECT_EQ(f.hints->Count(), c.hintsAfter) << c.name;
    EXPECT_EQ(f.coins->Count(), c.coinsAfter) << c.name;
    EXPECT_EQ(f.model->State().DirectionHintActivated(), c.arrowOn) << c.name;
    EXPECT_EQ(f.failedTransactions, c.failedTransactions) << c.name;
    // A use is reported only when a hint was really spent, so the count follows the arrow, not the
    // attempt.
    EXPECT_EQ(f.analytics->HintUses.size(), c.arrowOn ? 1u : 0u) << c.name;
    if (c.arrowOn) {
      EXPECT_EQ(f.analytics->HintUses[0].second, HintType::Direction) << c.name;
    }
  }
}

TEST(GameHintsService, PriceComesFromTheRemoteValueWhenAboveZero) {
  EXPECT_EQ(HintsFixture(0, "50", 0).service->DirectionHintPrice(), 50);
  EXPECT_TRUE(HintsFixture(0, "50", 0).service->IsDirectionHintForCoins());
  // Zero and negative prices both leave the offer empty, and an empty offer reads as price 0.
  for (const char* price : {"0", "-5"}) {
    HintsFixture f(0, price, 0);
    EXPECT_EQ(f.service->DirectionHintPrice(), 0) << price;
    EXPECT_FALSE(f.service->IsDirectionHintForCoins()) << price;
  }
}

TEST(GameHintsService, SkipLevelSolvesThroughAnAdAndKeepsTheWalletEmpty) {
  HintsFixture f(0, "0", 0);
  f.model->Start();
  f.service->UseSkipLevel(f.model);
  ASSERT_EQ(f.ads->Requests.size(), 1u);
  EXPECT_EQ(f.model->ResultType(), GameResultType::Started) << "nothing happens before the ad ends";
  f.ads->Finish(AdCallbackResult::Completed());
  EXPECT_EQ(f.model->ResultType(), GameResultType::Complete);
  // The ad's hint was added and removed again within the same flow, so the wallet is back where it
  // began.
  EXPECT_EQ(f.hints->Count(), 0);
  ASSERT_EQ(f.analytics->HintUses.size(), 1u);
  EXPECT_EQ(f.analytics->HintUses[0], (std::pair<std::string, HintType>{"hint_level", HintType::SkipLevel}));
}

// The three parts cover the check before payment and the second check after the ad, the latter
// once for a finished level and once for a disposed one.
TEST(GameHintsService, NothingIsPaidWhileTheLevelCannotTakeTheHint) {
  // Before Start (the entry transition): neither the wallet nor the coins are touched.
  HintsFixture early(1, "50", 100);
  early.service->UseDirectionHint(early.model);
  early.service->UseSkipLevel(early.model);
  EXPECT_EQ(early.hints->Count(), 1);
  EXPECT_TRUE(early.ads->Requests.empty());
  EXPECT_TRUE(early.analytics->HintUses.empty());
  EXPECT_EQ(early.model->ResultType(), GameResultType::None);

  // The level ends while the ad plays: the earned hint stays in the wallet, unused and unreported.
  HintsFixture late(0, "0", 0);
  late.model->Start();
  late.service->UseDirectionHint(late.model);
  // The flow is waiting for its ad here; when it resumes, it finds the result Complete and stops
  // before taking the hint.
  late.model->Solve();
  late.ads->Finish(AdCallbackResult::Completed());
  EXPECT_EQ(late.hints->Count(), 1);
  EXPECT_TRUE(late.analytics->HintUses.empty());

  // The player left the level (its model disposed) while the ad played: no skip, the hint is kept.
  HintsFixture left(0, "0", 0);
  left.model->Start();
  left.service->UseSkipLevel(left.model);
  left.model->Dispose();
  left.ads->Finish(AdCallbackResult::Completed());
  EXPECT_EQ(left.hints->Count(), 1);
  EXPECT_TRUE(left.analytics->HintUses.empty());
  // Dispose does not change the result, so the flow can tell that the level is gone only by the
  // cancelled token. Still Started also proves that Solve was not called.
  EXPECT_EQ(left.model->ResultType(), GameResultType::Started);
}

}  // namespace
}  // namespace BW::Gameplay
