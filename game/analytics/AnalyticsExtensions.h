#pragma once
// The texts analytics reports for the game's enumerations. A value outside its table is a
// programming error (std::out_of_range) and its event is not sent.

#include <string>

#include "economy/ShopItem.h"
#include "gameplay/GameTypes.h"
#include "rating/LeagueChangeStatus.h"

namespace BW::Analytics {

struct AnalyticsExtensions {
  static std::string ToAnalyticsLevelState(Gameplay::LoadGameType type);
  static std::string ToAnalyticsPlacement(Gameplay::LevelCategory category);
  static std::string ToAnalytics(Gameplay::HintType type);
  static std::string ToAnalytics(Economy::AdCoinsPlacement placement);
  static std::string ToAnalytics(Rating::LeagueChangeStatus status);
  static std::string ToAnalyticsLabel(Gameplay::LevelMarker marker);
  // "ball", "paint", "field".
  static std::string ToAnalytics(Economy::SkinCategoryId category);
  // "coins" for Coins, "reward" for Ads.
  static std::string ToAnalyticsPriceType(Economy::ShopItem::ItemType type);
};

}  // namespace BW::Analytics
