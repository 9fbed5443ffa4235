#pragma once
// One skin as the shop offers it, and where a rewarded-coins ad was asked for. Made by the shop
// service, read by the shop popup and by the purchase event; neither is stored. The skin is named
// by its wallet key (unique across the kinds); its badge is the markers service's for that key.

#include <cstdint>
#include <optional>
#include <string>

#include "economy/Offer.h"
#include "economy/SkinCategoryId.h"

namespace BW::Economy {

enum class AdCoinsPlacement : std::int32_t { Shop = 0, Hud = 1 };

struct ShopItem {
  enum class ItemType : std::int32_t { Unknown = 0, Free = 1, Coins = 2, Ads = 3, Locked = 4, Safe = 5 };

  std::string SkinWalletKey;
  SkinCategoryId Category = SkinCategoryId::Ball;
  // The first offer whose payout is the skin's wallet; none for a free skin.
  std::optional<Economy::Offer> Offer;
  ItemType Type = ItemType::Unknown;
};

}  // namespace BW::Economy
