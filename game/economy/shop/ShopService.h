#pragma once
// Turns skins into shop items and carries out what the player does with them: buy for coins, watch
// rewarded ads toward a skin, watch one for a fixed number of coins. How a skin is obtained follows
// from its offer's price wallet. The affordability test and the payment are the wallets' one path.

#include <memory>
#include <optional>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "economy/IOfferStorage.h"
#include "economy/IWalletService.h"
#include "economy/ShopItem.h"
#include "economy/shop/ShopMarkersService.h"
#include "economy/skins/SkinService.h"
#include "engine/async/Task.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Economy {

// The category and page of the shop when it was last closed; in memory only.
struct LastShopPage {
  SkinCategoryId Category = SkinCategoryId::Ball;
  int Page = 0;
};

class ShopService final : public std::enable_shared_from_this<ShopService> {
 public:
  ShopService(std::shared_ptr<IOfferStorage> offers, std::shared_ptr<IWalletService> wallets,
              std::shared_ptr<Ads::IAdsService> ads, std::shared_ptr<ShopMarkersService> markers,
              std::shared_ptr<Analytics::IAnalyticsService> analytics, std::shared_ptr<Screen::IFeedbackService> feedback,
              std::shared_ptr<ISkinService> skins);

  ShopItem Create(std::string_view skinWalletKey) const;
  ShopItem::ItemType GetShopItemType(const std::optional<Offer>& offer) const;
  // Coins: pays now. Ads: starts the ad and returns at once. Any other kind is refused with an error.
  void Buy(const ShopItem& item);
  // True when the ad was watched and the coins were paid.
  engine::Task<bool> ShowRewardedForCoins(std::int32_t coinsAmount, AdCoinsPlacement placement);

  std::optional<LastShopPage> LastPage;

 private:
  void ProcessCoins(const ShopItem& item);
  engine::Task<> ProcessRewardedAd(ShopItem item);
  void ApplyAd(const ShopItem& item);
  bool ProcessTransaction(const ShopItem& item);
  void SelectSkin(const ShopItem& item);

  std::shared_ptr<IOfferStorage> offers_;
  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<Ads::IAdsService> ads_;
  std::shared_ptr<ShopMarkersService> markers_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  std::shared_ptr<Screen::IFeedbackService> feedback_;
  std::shared_ptr<ISkinService> skins_;
};

}  // namespace BW::Economy
