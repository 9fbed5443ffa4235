#pragma once
// The settings from which the boot builds the ads controller's configuration: the mediation
// network's default units joined with the extra units listed here, every interstitial waiting for a
// minimum game progress, and the banner's first placement fixed.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsControllerConfig.h"
#include "ads/ApplovinStaticAdsSettings.h"

namespace BW::Boot {

class AdsConfigSettings {
 public:
  Ads::ApplovinStaticAdsSettings settings;
  // Kept here and completed by Prepare; its other fields are the asset's.
  Ads::AdsControllerConfig config;
  std::vector<Ads::Config::AdUnitSettingsPtr> interstitialMultiUnits;
  std::vector<Ads::Config::AdUnitSettingsPtr> rewardedAdMultiUnits;

  // A day window with its own units; kept for the editor data, nothing at run time uses it.
  struct MultiUnitsBlock {
    std::uint32_t startDay = 0;
    bool ignoreStartDay = false;
    std::uint32_t endDay = 0;
    bool ignoreEndDay = false;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;

    bool IsDayWithinRange(std::uint32_t retentionDay) const;
    // Throws std::out_of_range naming "type" for a format other than rewarded or interstitial.
    const std::string& GetUnitId(Ads::Ad type) const;
  };

  // The same record at every call, completed with the units, the banner placement and the flag.
  const Ads::AdsControllerConfig& Prepare(bool enableBackToBackLoading, std::int32_t minProgressToLoadInterstitials);
  static void SetMinProgressToLoadInterstitials(Ads::Config::AdUnitsConfig& units,
                                                std::int32_t minProgressToLoadInterstitials);
};

}  // namespace BW::Boot
