/*
 * Runs the shop and its badges end to end, from offers and wallets to skins, analytics and stored
 * flags. The tests set coin counts or finish ads by hand and then look at the outcome; Restart
 * stands for a new run over the same store. The coin skin used here costs 900 and the ad skin 3
 * ads.
 */
#include "economy/shop/ShopService.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "economy/shop/ShopTestSupport.h"
#include "engine/core/Log.h"

namespace BW::Economy {
namespace {

using Testing::Shop;
using Type = ShopItem::ItemType;

TEST(ShopServiceTest, TheOffersPriceWalletDecidesHowASkinIsObtained) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  Shop s;
  const std::vector<std::pair<const char*, Type>> cases = {
      {"ball_skin_1", Type::Free}, {"ball_skin_2", Type::Coins},  {"ball_skin_3", Type::Ads},
      {"paint_skin_2", Type::Locked}, {"field_skin_2", Type::Safe}};
  for (const auto& [key, type] : cases) EXPECT_EQ(s.shop->Create(key).Type, type) << key;
  // A price in a wallet the service does not know gives Unknown and an error instead of an
  // exception.
  EXPECT_EQ(s.shop->GetShopItemType(Offer{{"keys", 1}, {"ball_skin_2", 1}}), Type::Unknown);
  EXPECT_TRUE(log->Contains("ShopService.GetShopItemType: keys is not supported", engine::LogLevel::Error));
  s.shop->Buy(s.shop->Create("paint_skin_2"));
  EXPECT_TRUE(log->Contains("ShopService.Buy: Locked is not supported", engine::LogLevel::Error));
}

TEST(ShopServiceTest, ACoinBuyIsReportedBeforeItIsPaidAndOnlyWhenAffordable) {
  Shop s;
  // 899 is one coin short of the price; the wallets still raise TransactionFailed once, but
  // nothing is reported or selected.
  s.wallets->Coins()->Set(899);
  std::vector<Offer> failed;
  auto f = s.wallets->TransactionFailed.Connect([&](const Offer& o) { failed.push_back(o); });
  const ShopItem item = s.shop->Create("ball_skin_2");
  s.shop->Buy(item);
  EXPECT_TRUE(s.analytics->ShopEvents.empty());
  EXPECT_EQ(failed.size(), 1u);
  EXPECT_EQ(s.skins->CurrentBall().WalletKey, "ball_skin_1");
  s.wallets->Coins()->Set(900);
  // Records how many purchase events exist at the moment the coins change; the single 1 shows one
  // coin change, with the report already made.
  std::vector<std::size_t> eventsAtPayment;
  auto c = s.wallets->Coins()->CountChanged().Connect([&] { eventsAtPayment.push_back(s.analytics->ShopEvents.size()); });
  s.shop->Buy(item);
  EXPECT_EQ(eventsAtPayment, std::vector<std::size_t>{1});
  EXPECT_EQ(s.analytics->ShopEvents, std::vector<std::string>{"buy ball_skin_2"});
  EXPECT_EQ(s.Count("ball_skin_2"), 1);
  EXPECT_EQ(s.skins->CurrentBall().WalletKey, "ball_skin_2");
}

TEST(ShopServiceTest, EachWatchedAdCountsTowardTheSkinAndTheLastOnePaysIt) {
  Shop s;
  int failures = 0;
  auto f = s.wallets->TransactionFailed.Connect([&](const Offer&) { ++failures; });
  const ShopItem item = s.shop->Create("ball_skin_3");
  s.shop->Buy(item);
  // A dismissed ad never reaches the wallets, so it adds neither to the counter nor to failures.
  s.ads->Finish(Ads::AdCallbackResult::Failed(Ads::AdFailureReason::Dismissed));
  EXPECT_EQ(s.Count("ad_ball_skin_1"), 0) << "a dismissed ad counts nothing";
  for (int ad = 1; ad <= 3; ++ad) {
    s.shop->Buy(item);
    EXPECT_EQ(s.ads->Requests.back().placement, "shop_add_item");
    s.ads->Finish(Ads::AdCallbackResult::Completed());
  }
  // The counts 1 and 2 fall short of 3 and fail; the third ad pays, which spends the counter back
  // to 0.
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(s.Count("ad_ball_skin_1"), 0);
  EXPECT_EQ(s.Count("ball_skin_3"), 1);
  EXPECT_EQ(s.skins->CurrentBall().WalletKey, "ball_skin_3");
  EXPECT_EQ(s.analytics->ShopEvents, std::vector<std::string>{"buy ball_skin_3"});
}

TEST(ShopServiceTest, RewardedCoinsArePaidOnlyForACompletedAd) {
  Shop s;
  auto dismissed = s.shop->ShowRewardedForCoins(50, AdCoinsPlacement::Hud);
  s.ads->Finish(Ads::AdCallbackResult::Failed(Ads::AdFailureReason::Dismissed));
  ASSERT_TRUE(dismissed.IsCompleted());
  EXPECT_FALSE(dismissed.Result());
  auto watched = s.shop->ShowRewardedForCoins(50, AdCoinsPlacement::Hud);
  EXPECT_EQ(s.ads->Requests.back().placement, "shop_add_coins");
  s.ads->Finish(Ads::AdCallbackResult::Completed());
  EXPECT_TRUE(watched.Result());
  // The fixture starts with 100 coins, so 150 shows one reward of 50; a paid dismissal would have
  // made it 200.
  EXPECT_EQ(s.wallets->Coins()->Count(), 150);
  EXPECT_EQ(s.analytics->ShopEvents, std::vector<std::string>{"add_coins 50 1"});
}

TEST(ShopMarkersServiceTest, ACoinSkinsBadgeFollowsAffordabilityUpToTheIconAndItsDismissalPersists) {
  Shop s;
  // Starting below 900 keeps the badge off, so the flips counted next come from the step to 900
  // alone.
  s.wallets->Coins()->Set(800);
  int skinFlips = 0, categoryFlips = 0, iconFlips = 0;
  auto a = s.markers->GetMarker("ball_skin_2").IsOnChanged.Connect([&] { ++skinFlips; });
  auto b = s.markers->GetMarker(SkinCategoryId::Ball).IsOnChanged.Connect([&] { ++categoryFlips; });
  auto c = s.markers->GetIconMarker().IsOnChanged.Connect([&] { ++iconFlips; });
  s.wallets->Coins()->Set(900);
  EXPECT_EQ(std::make_tuple(skinFlips, categoryFlips, iconFlips), std::make_tuple(1, 1, 1));
  s.markers->DismissSkinMarker("ball_skin_2");
  EXPECT_FALSE(s.markers->GetIconMarker().IsOn());
  s.Restart();
  EXPECT_FALSE(s.markers->GetMarker("ball_skin_2").IsOn()) << "still dismissed after a restart";
  // Dropping to 100 turns the condition off, which clears the dismissal; at 950 the badge can
  // therefore show again.
  s.wallets->Coins()->Set(100);
  s.wallets->Coins()->Set(950);
  EXPECT_TRUE(s.markers->GetMarker("ball_skin_2").IsOn()) << "the condition went off and on again";
  // Buying leaves 50 coins and an owned skin, and either is enough to turn the coin badge off.
  s.shop->Buy(s.shop->Create("ball_skin_2"));
  EXPECT_FALSE(s.markers->GetMarker("ball_skin_2").IsOn());
}

TEST(ShopMarkersServiceTest, DismissalsClearedAtStartUpAreWrittenAtTheEndOfTheStartUp) {
  Shop s;
  s.wallets->Coins()->Set(900);
  s.markers->DismissSkinMarker("ball_skin_2");
  ASSERT_EQ(s.store.Save()->LoadString(Core::SaveKeys::SHOP_MARKERS_DISMISSED, ""), R"(["ball_skin_2"])");
  // The coins fall while the shop is not running (a run that ended before its markers were made).
  s.store.Save()->Save("com.bw.wallet_coins", 10);
  // With 10 coins the condition is found off, which clears the dismissal, and Initialize ends by
  // writing the empty list.
  s.Restart();
  EXPECT_EQ(s.store.Save()->LoadString(Core::SaveKeys::SHOP_MARKERS_DISMISSED, ""), "[]");
  s.store.Save()->Save("com.bw.wallet_coins", 900);
  s.Restart();
  EXPECT_TRUE(s.markers->GetMarker("ball_skin_2").IsOn()) << "the player never saw this badge";
}

TEST(ShopMarkersServiceTest, OwnedLevelAndSafeSkinsShowABadgeAndTheIconsOnceFlagIsStoredOnce) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  Shop s;
  // No badge is on yet, so the call returns before it saves.
  s.markers->DismissIconMarker();
  EXPECT_FALSE(s.store.Save()->HasKey(Core::SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE)) << "off: nothing stored";
  s.wallets->GetByKey("field_skin_2")->Add(1);
  EXPECT_TRUE(s.markers->GetMarker("field_skin_2").IsOn());
  s.wallets->GetByKey("paint_skin_2")->Add(1);
  EXPECT_TRUE(s.markers->GetMarker(SkinCategoryId::Paint).IsOn());
  int once = 0;
  auto c = s.markers->GetIconMarker().DismissedOnce.Connect([&] { ++once; });
  // The second call stops at the once flag, so the signal is raised once. The flag leaves the
  // badge itself on, as only the categories decide that.
  s.markers->DismissIconMarker();
  s.markers->DismissIconMarker();
  EXPECT_EQ(once, 1);
  EXPECT_TRUE(s.markers->GetIconMarker().IsOn());
  s.Restart();
  EXPECT_TRUE(s.markers->GetIconMarker().IsDismissedOnce());
  // Placed first, this offer gives the otherwise free ball_skin_1 a price in keys, which none of
  // the controllers takes.
  s.offers.insert(s.offers.begin(), Offer{{"keys", 1}, {"ball_skin_1", 1}});
  s.Restart();
  EXPECT_TRUE(log->Contains("No controller for skin ball_skin_1 keys", engine::LogLevel::Error));
}

}  // namespace
}  // namespace BW::Economy
