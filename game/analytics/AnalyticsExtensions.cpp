/*
 * Maps game enumerations to report texts, one switch per enumeration, with a shared throw for
 * values that have no text. Except for the price type, the switches have no default, so a compiler
 * with switch warnings on can point out an enumerator added without a text. Callers that convert
 * before they start an event lose that whole event on a throw rather than send part of it.
 */
#include "analytics/AnalyticsExtensions.h"

#include <stdexcept>

namespace BW::Analytics {

namespace {
// Marked noreturn so the functions below may end in this call without a return. A HintType holding
// 7 would give "HintType 7 has no analytics text".
template <class E>
[[noreturn]] void OutOfRange(const char* what, E value) {
  throw std::out_of_range(std::string(what) + " " + std::to_string(static_cast<int>(value)) + " has no analytics text");
}
}  // namespace

std::string AnalyticsExtensions::ToAnalyticsLevelState(Gameplay::LoadGameType type) {
  switch (type) {
    // A restarted level reports the same state as a fresh one; the separate restart event tells
    // them apart.
    case Gameplay::LoadGameType::New:
    case Gameplay::LoadGameType::Restart: return "new";
  }
  OutOfRange("LoadGameType", type);
}

std::string AnalyticsExtensions::ToAnalyticsPlacement(Gameplay::LevelCategory category) {
  switch (category) {
    case Gameplay::LevelCategory::Regular: return "main";
  }
  OutOfRange("LevelCategory", category);
}

std::string AnalyticsExtensions::ToAnalytics(Gameplay::HintType type) {
  switch (type) {
    case Gameplay::HintType::Direction: return "bulb";
    case Gameplay::HintType::ExtraBalls: return "tripl";
    case Gameplay::HintType::SkipLevel: return "level_skip";
  }
  OutOfRange("HintType", type);
}

std::string AnalyticsExtensions::ToAnalytics(Economy::AdCoinsPlacement placement) {
  switch (placement) {
    case Economy::AdCoinsPlacement::Shop: return "shop";
    case Economy::AdCoinsPlacement::Hud: return "main";
  }
  OutOfRange("AdCoinsPlacement", placement);
}

std::string AnalyticsExtensions::ToAnalytics(Rating::LeagueChangeStatus status) {
  switch (status) {
    case Rating::LeagueChangeStatus::Demote: return "downgrade";
    case Rating::LeagueChangeStatus::Hold: return "no_change";
    case Rating::LeagueChangeStatus::Promote: return "upgrade";
  }
  OutOfRange("LeagueChangeStatus", status);
}

std::string AnalyticsExtensions::ToAnalyticsLabel(Gameplay::LevelMarker marker) {
  switch (marker) {
    // No marker is a valid case with an empty text, not an error.
    case Gameplay::LevelMarker::None: return "";
    case Gameplay::LevelMarker::Hard: return "boss";
    case Gameplay::LevelMarker::Bonus: return "bonus";
  }
  OutOfRange("LevelMarker", marker);
}

std::string AnalyticsExtensions::ToAnalytics(Economy::SkinCategoryId category) {
  switch (category) {
    case Economy::SkinCategoryId::Ball: return "ball";
    case Economy::SkinCategoryId::Paint: return "paint";
    case Economy::SkinCategoryId::Field: return "field";
  }
  OutOfRange("SkinCategoryId", category);
}

std::string AnalyticsExtensions::ToAnalyticsPriceType(Economy::ShopItem::ItemType type) {
  switch (type) {
    case Economy::ShopItem::ItemType::Coins: return "coins";
    case Economy::ShopItem::ItemType::Ads: return "reward";
    // Item types other than Coins and Ads end in the throw. This default also silences the
    // compiler's missing-case warning, so a new type needs checking here by hand.
    default: break;
  }
  OutOfRange("ShopItem::ItemType", type);
}

}  // namespace BW::Analytics
