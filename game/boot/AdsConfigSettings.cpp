/*
 * Assembles the ads configuration in a member record: default units first, extra units after them,
 * then the progress floor and the fixed fields. Each call replaces the units, so repeated calls
 * don't pile up extras, but a caller holding the earlier reference sees the new values.
 */
#include "boot/AdsConfigSettings.h"

namespace BW::Boot {

const Ads::AdsControllerConfig& AdsConfigSettings::Prepare(bool enableBackToBackLoading,
                                                           std::int32_t minProgressToLoadInterstitials) {
  settings.ResetPlatformDefaultValues();
  Ads::Config::AdUnitsConfig units = settings.GetAdUnits();
  // The default units always come as two lists, possibly empty.
  auto& interstitials = *units.Interstitials;
  interstitials.insert(interstitials.end(), interstitialMultiUnits.begin(), interstitialMultiUnits.end());
  auto& rewarded = *units.RewardedAds;
  rewarded.insert(rewarded.end(), rewardedAdMultiUnits.begin(), rewardedAdMultiUnits.end());
  // Must follow the join so that the extra interstitials get the floor too. It replaces their own
  // range: with a minimum of 5, {1, 3} becomes 5 with no upper end.
  SetMinProgressToLoadInterstitials(units, minProgressToLoadInterstitials);
  config.adUnits = std::move(units);
  config.bannerInitialPlacement = "gameplay_bottom";
  config.enableBackToBackLoading = enableBackToBackLoading;
  return config;
}

void AdsConfigSettings::SetMinProgressToLoadInterstitials(Ads::Config::AdUnitsConfig& units,
                                                          std::int32_t minProgressToLoadInterstitials) {
  if (!units.Interstitials) return;
  for (const auto& unit : *units.Interstitials)
    if (unit) unit->ProgressToLoad = Ads::Tools::RangeFilter(minProgressToLoadInterstitials, std::nullopt);
}

// Both ends are inclusive and each flag lifts only its own bound: for 3 to 7, day 7 is in, day 8
// needs ignoreEndDay.
bool AdsConfigSettings::MultiUnitsBlock::IsDayWithinRange(std::uint32_t retentionDay) const {
  if (retentionDay < startDay && !ignoreStartDay) return false;
  return retentionDay <= endDay || ignoreEndDay;
}

const std::string& AdsConfigSettings::MultiUnitsBlock::GetUnitId(Ads::Ad type) const {
  switch (type) {
    case Ads::Ad::Rewarded: return rewardedAdUnitId;
    case Ads::Ad::Interstitial: return interstitialAdUnitId;
    default: throw std::out_of_range("type");
  }
}

}  // namespace BW::Boot
