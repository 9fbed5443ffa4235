/*
 * Turns a game model and a safe's state into values for event parameters. Both providers hold a
 * plain pointer to an object they don't own and read it at each call, so the values follow its
 * current state and it must outlive the provider.
 */
#include "analytics/GameModelParamsProvider.h"

#include "analytics/AnalyticsExtensions.h"

namespace BW::Analytics {

std::string GameModelParamsProvider::LevelPlacementValue() const {
  return AnalyticsExtensions::ToAnalyticsPlacement(model_->LevelCategory());
}

std::string GameModelParamsProvider::LevelStateValue() const {
  return AnalyticsExtensions::ToAnalyticsLevelState(model_->GameLoadType());
}

std::string GameModelParamsProvider::LevelLabelValue() const {
  return AnalyticsExtensions::ToAnalyticsLabel(model_->InitData().LevelMarker);
}

std::string GameModelParamsProvider::GetMechanicsString() const {
  std::string out;
  // The comma goes in only before a second or later name: corner and x3 tiles give "corner,x3", no
  // special tiles give an empty string.
  const auto add = [&out](bool present, const char* name) {
    if (!present) return;
    if (!out.empty()) out += ',';
    out += name;
  };
  add(!model_->StickyTiles().empty(), "velcro");
  add(!model_->CornerTiles().empty(), "corner");
  add(!model_->ButtonTiles().empty(), "button");
  add(!model_->PortalTiles().empty(), "portal");
  add(!model_->X3Tiles().empty(), "x3");
  return out;
}

AnalyticParameter SafeParamsProvider::PrizeNameList() const {
  std::string out;
  if (state_->AwardValues) {
    for (const Economy::SafeAwardValue& place : *state_->AwardValues) {
      if (!out.empty()) out += ',';
      out += place.Award.WalletKey + "_" + std::to_string(place.Award.Amount);
    }
  }
  return {"prize_name_list", out};
}

AnalyticParameter SafeParamsProvider::PrizeRewardedList() const {
  std::string out;
  if (state_->AwardValues) {
    // Same order as PrizeNameList, so the nth flag belongs to the nth name.
    for (const Economy::SafeAwardValue& place : *state_->AwardValues) {
      if (!out.empty()) out += ',';
      out += place.IsReadyToCollect() ? '1' : '0';
    }
  }
  return {"prize_rewarded_list", out};
}

}  // namespace BW::Analytics
