/*
 * Classifies skins by their offer's price and runs the two purchase paths. Coins go straight to
 * the wallets' transaction; an ad first suspends a coroutine, then adds one to the ad counter and
 * tries the same transaction. Either path selects the skin only once payment succeeds. Items
 * should come from Create, which sets the type and the offer together.
 */
#include "economy/shop/ShopService.h"

#include <fmt/format.h>

#include "economy/WalletKey.h"
#include "engine/core/Log.h"
#include "utilities/EnumUtils.h"

namespace BW::Economy {
namespace {

std::string TypeName(ShopItem::ItemType type) {
  switch (type) {
    case ShopItem::ItemType::Unknown: return "Unknown";
    case ShopItem::ItemType::Free: return "Free";
    case ShopItem::ItemType::Coins: return "Coins";
    case ShopItem::ItemType::Ads: return "Ads";
    case ShopItem::ItemType::Locked: return "Locked";
    case ShopItem::ItemType::Safe: return "Safe";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace

ShopService::ShopService(std::shared_ptr<IOfferStorage> offers, std::shared_ptr<IWalletService> wallets,
                         std::shared_ptr<Ads::IAdsService> ads, std::shared_ptr<ShopMarkersService> markers,
                         std::shared_ptr<Analytics::IAnalyticsService> analytics,
                         std::shared_ptr<Screen::IFeedbackService> feedback, std::shared_ptr<ISkinService> skins)
    : offers_(std::move(offers)), wallets_(std::move(wallets)), ads_(std::move(ads)), markers_(std::move(markers)),
      analytics_(std::move(analytics)), feedback_(std::move(feedback)), skins_(std::move(skins)) {}

ShopItem ShopService::Create(std::string_view skinWalletKey) const {
  ShopItem item;
  item.SkinWalletKey = std::string(skinWalletKey);
  if (ISkinCategory* category = skins_->FindCategory(skinWalletKey)) item.Category = category->Id();
  item.Offer = offers_->FindByPayout(skinWalletKey);
  item.Type = GetShopItemType(item.Offer);
  return item;
}

ShopItem::ItemType ShopService::GetShopItemType(const std::optional<Offer>& offer) const {
  // No offer means no price, so the skin is free. Coins and Ads arise only from an offer, which is
  // why the purchase steps below read item.Offer without a check.
  if (!offer) return ShopItem::ItemType::Free;
  const std::string& key = offer->Price.WalletKey;
  if (key == WalletKey::Coins) return ShopItem::ItemType::Coins;
  if (wallets_->IsRewardedAdWallet(key)) return ShopItem::ItemType::Ads;
  if (key == WalletKey::PassedLevels) return ShopItem::ItemType::Locked;
  if (key == WalletKey::SafeAward1) return ShopItem::ItemType::Safe;
  engine::LogError("ShopService.GetShopItemType: " + key + " is not supported");
  return ShopItem::ItemType::Unknown;
}

void ShopService::Buy(const ShopItem& item) {
  switch (item.Type) {
    case ShopItem::ItemType::Ads: ProcessRewardedAd(item).Forget(); return;
    case ShopItem::ItemType::Coins: ProcessCoins(item); return;
    default: engine::LogError(fmt::format("ShopService.Buy: {0} is not supported", TypeName(item.Type)));
  }
}

void ShopService::ProcessCoins(const ShopItem& item) {
  if (!ProcessTransaction(item)) return;
  SelectSkin(item);
  if (feedback_) feedback_->Feedback(Screen::FeedbackType::ShopItemBuy);
}

bool ShopService::ProcessTransaction(const ShopItem& item) {
  // Funds are tested first so the purchase can be reported before it is paid. The transaction is
  // still attempted without funds, because the wallets announce the failure.
  if (wallets_->EnoughFunds(item.Offer->Price) && analytics_) analytics_->TrackShopBuyProduct(item);
  return wallets_->ProcessTransaction(*item.Offer);
}

engine::Task<> ShopService::ProcessRewardedAd(ShopItem item) {
  // Only a weak reference to the service is held while the ad runs, so the shop may be destroyed
  // meanwhile and the reward is then dropped. The item is taken by value because the caller's may
  // be gone when the ad ends.
  std::weak_ptr<ShopService> self = weak_from_this();
  auto ads = ads_;
  const Ads::AdCallbackResult result = co_await ads->ShowRewardedVideo("shop_add_item");
  auto alive = self.lock();
  if (alive && result.Success) alive->ApplyAd(item);
}

void ShopService::ApplyAd(const ShopItem& item) {
  // The counter grows before payment is tried: at a price of 3, the first two ads leave 1 and 2
  // and the transaction fails, and the third reaches 3 and pays.
  wallets_->GetByKey(item.Offer->Price.WalletKey)->Add(1);
  if (ProcessTransaction(item)) SelectSkin(item);
}

void ShopService::SelectSkin(const ShopItem& item) {
  if (ISkinCategory* category = skins_->FindCategory(item.SkinWalletKey)) category->Select(item.SkinWalletKey);
}

engine::Task<bool> ShopService::ShowRewardedForCoins(std::int32_t coinsAmount, AdCoinsPlacement placement) {
  std::weak_ptr<ShopService> self = weak_from_this();
  auto ads = ads_;
  const Ads::AdCallbackResult result = co_await ads->ShowRewardedVideo("shop_add_coins");
  auto alive = self.lock();
  // A failed ad and a service destroyed during it give the same false, and no coins are added.
  if (!alive || !result.Success) co_return false;
  alive->wallets_->Coins()->Add(coinsAmount);
  if (alive->analytics_) alive->analytics_->TrackShopAddCoins(coinsAmount, placement);
  co_return true;
}

}  // namespace BW::Economy
