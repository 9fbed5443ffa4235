/*
 * Answers questions about the configured units by walking one joined list, interstitials before
 * rewarded. The joined list leaves out the banner, so only the id enumeration and the validation
 * look at it. An absent list counts as empty in a lookup but fails the validation.
 */
#include "ads/AdUnitsConfig.h"

#include <algorithm>
#include <cctype>

#include "ads/AdsDebug.h"

namespace BW::Ads::Config {


std::vector<AdUnitSettingsPtr> AdUnitsConfig::FullscreenAdUnits() const {
  std::vector<AdUnitSettingsPtr> all;
  if (Interstitials) all.insert(all.end(), Interstitials->begin(), Interstitials->end());
  if (RewardedAds) all.insert(all.end(), RewardedAds->begin(), RewardedAds->end());
  return all;
}

// The first match wins, so an id used twice gives the interstitial before the rewarded unit. Null
// entries are skipped, and no match gives nullptr.
AdUnitSettingsPtr AdUnitsConfig::FindById(std::string_view adUnitId) const {
  for (const auto& settings : FullscreenAdUnits()) {
    if (settings && Tools::EqualsIgnoreCase(settings->AndroidId, adUnitId)) return settings;
  }
  return nullptr;
}

AdUnitSettingsPtr AdUnitsConfig::FindByName(std::string_view name) const {
  for (const auto& settings : FullscreenAdUnits()) {
    if (settings && Tools::EqualsIgnoreCase(settings->Name, name)) return settings;
  }
  return nullptr;
}

std::vector<std::string> AdUnitsConfig::EnumerateAllAdUnitIds() const {
  std::vector<std::string> ids;
  auto all = FullscreenAdUnits();
  if (Banner) all.push_back(Banner);
  for (const auto& settings : all) {
    if (settings && IsValidAdUnitId(settings->AndroidId)) ids.push_back(settings->AndroidId);
  }
  return ids;
}

// One character that is not white space is enough: "  " and "" are invalid, " a " is valid. The
// cast is needed because isspace is undefined for negative char values.
bool AdUnitsConfig::IsValidAdUnitId(std::string_view id) {
  return std::any_of(id.begin(), id.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

std::pair<bool, std::string> AdUnitsConfig::Validate(const AdUnitsConfig* config) {
  if (!config) return {false, "Received no ad units"};
  if (!config->Banner || config->Banner->AndroidId.empty()) return {false, "Banner ad unit is required"};
  if (!config->Interstitials || config->Interstitials->empty()) return {false, "Interstitial ad unit is required"};
  if (!config->RewardedAds || config->RewardedAds->empty()) return {false, "Rewarded ad unit is required"};
  return {true, {}};
}

}  // namespace BW::Ads::Config
