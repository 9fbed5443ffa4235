/*
 * Puts the wallet, skin, badge and shop services together over one store, with fakes standing in
 * for ads and analytics. One save object goes to the wallets, the skins and the badge managers,
 * and the shop service is built last because it takes nearly all of them. Restart repeats this
 * over the reopened store, so counts, selections and dismissals come back only from what was
 * saved. The fakes and the offer list are made once and carried over a restart.
 */
#pragma once
// For the shop's tests: the wallets, skins, offers, markers and shop service over one store, made
// again over the same store for a restart.

#include <memory>
#include <string>
#include <vector>

#include "ads/FakeAdsService.h"
#include "analytics/FakeAnalyticsService.h"
#include "economy/EconomyTestSupport.h"
#include "economy/shop/OffersVariants.h"
#include "economy/shop/ShopMarkersService.h"
#include "economy/shop/ShopService.h"
#include "economy/skins/SkinService.h"

namespace BW::Economy::Testing {

// ball_skin_2 for 900 coins, ball_skin_3 for 3 ads, paint_skin_2 at 5 passed levels, field_skin_2
// only from the safe; the first of each kind is free.
inline std::vector<Offer> ShopOffers() {
  // Each entry is the price and then the payout. The first skin of each kind has no entry here.
  return {{{"coins", 900}, {"ball_skin_2", 1}},
          {{"ad_ball_skin_1", 3}, {"ball_skin_3", 1}},
          {{"passed_levels", 5}, {"paint_skin_2", 1}},
          {{"safe_award_1", 1}, {"field_skin_2", 1}}};
}

// Each list must hold at least one skin, because SkinCategory throws on an empty one. On a fresh
// store the first entry of each list becomes the current skin.
inline std::shared_ptr<SkinsSettings> ShopSkins() {
  auto settings = std::make_shared<SkinsSettings>();
  for (const char* key : {"ball_skin_1", "ball_skin_2", "ball_skin_3"}) {
    BallSkin skin;
    skin.WalletKey = key;
    settings->Ball.push_back(skin);
  }
  for (const char* key : {"paint_skin_1", "paint_skin_2"}) {
    PaintSkin skin;
    skin.WalletKey = key;
    settings->Paint.push_back(skin);
  }
  for (const char* key : {"field_skin_1", "field_skin_2"}) {
    FieldSkin skin;
    skin.WalletKey = key;
    settings->Field.push_back(skin);
  }
  return settings;
}

struct Shop {
  StoreOnDisk store;
  // The table is made from this list on every Restart, so a test can change the offers and restart
  // to use them.
  std::vector<Offer> offers = ShopOffers();
  std::shared_ptr<Ads::FakeAdsService> ads = std::make_shared<Ads::FakeAdsService>();
  std::shared_ptr<Analytics::FakeAnalyticsService> analytics = std::make_shared<Analytics::FakeAnalyticsService>();
  std::shared_ptr<WalletService> wallets;
  std::shared_ptr<SkinService> skins;
  std::shared_ptr<OffersSettings> table;
  std::shared_ptr<ShopMarkersService> markers;
  std::shared_ptr<ShopService> shop;

  Shop() { Restart(); }
  void Restart() {
    // The last run's shop and badges are let go before the store is reopened and new wallets are
    // made. On the first call both are still null and the resets do nothing.
    shop.reset();
    markers.reset();
    auto save = store.Reopen();
    wallets = MakeWallets(save);
    // The theme loader and the feedback are null here; SkinService checks for both before it
    // applies a scheme or sounds.
    skins = std::make_shared<SkinService>(ShopSkins(), nullptr, save, nullptr);
    table = std::make_shared<OffersSettings>("test", offers, false);
    // The order matters: a badge goes to the first controller whose CanHandle accepts the price.
    const std::vector<std::shared_ptr<IMarkerController>> controllers{
        std::make_shared<CoinMarkerController>(wallets), std::make_shared<LevelMarkerController>(wallets),
        std::make_shared<RewardedMarkerController>(wallets), std::make_shared<SafeMarkerController>(wallets)};
    markers = std::make_shared<ShopMarkersService>(std::make_shared<SkinMarkerManager>(table, skins, controllers, save),
                                                   std::make_shared<CategoryMarkerManager>(skins),
                                                   std::make_shared<IconMarkerManager>(save));
    markers->Initialize();
    shop = std::make_shared<ShopService>(table, wallets, ads, markers, analytics, nullptr, skins);
  }
  // Throws std::logic_error for a key without a wallet, as GetByKey does.
  std::int32_t Count(std::string_view key) { return wallets->GetByKey(key)->Count(); }
};

}  // namespace BW::Economy::Testing
