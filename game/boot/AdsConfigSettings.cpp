#include "boot/AdsConfigSettings.h"

namespace BW::Boot {

const Ads::Setup::AdsControllerConfig& AdsConfigSettings::Prepare(bool enableBackToBackLoading,
                                                          std::int32_t minProgressToLoadInterstitials) {
  settings.ResetPlatformDefaultValues();
  Ads::Setup::AdUnitsConfig units = settings.GetAdUnits();
  units.Interstitials.insert(units.Interstitials.end(), interstitialMultiUnits.begin(), interstitialMultiUnits.end());
  units.RewardedAds.insert(units.RewardedAds.end(), rewardedAdMultiUnits.begin(), rewardedAdMultiUnits.end());
  SetMinProgressToLoadInterstitials(units, minProgressToLoadInterstitials);
  config.adUnits = std::move(units);
  config.bannerInitialPlacement = "gameplay_bottom";
  config.enableBackToBackLoading = enableBackToBackLoading;
  return config;
}

void AdsConfigSettings::SetMinProgressToLoadInterstitials(Ads::Setup::AdUnitsConfig& units,
                                                          std::int32_t minProgressToLoadInterstitials) {
  for (auto& unit : units.Interstitials) unit.ProgressToLoad = {minProgressToLoadInterstitials, std::nullopt};
}

bool AdsConfigSettings::MultiUnitsBlock::IsDayWithinRange(std::uint32_t retentionDay) const {
  if (retentionDay < startDay && !ignoreStartDay) return false;
  return retentionDay <= endDay || ignoreEndDay;
}

const std::string& AdsConfigSettings::MultiUnitsBlock::GetUnitId(Ad type) const {
  switch (type) {
    case Ad::Rewarded: return rewardedAdUnitId;
    case Ad::Interstitial: return interstitialAdUnitId;
    default: throw std::out_of_range("type");
  }
}

}  // namespace BW::Boot
