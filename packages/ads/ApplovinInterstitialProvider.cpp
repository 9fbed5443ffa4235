/*
 * Builds the interstitial unit in two steps, construction and then Subscribe, since the SDK
 * handlers take a weak pointer that works only once a shared pointer owns the unit.
 */
#include "ads/ApplovinInterstitialProvider.h"

namespace BW::Ads {

std::shared_ptr<ApplovinInterstitialProvider> ApplovinInterstitialProvider::Create(
    const Config::AdUnitSettingsPtr& settings, std::shared_ptr<const IApplovinAdsSettings> adsSettings,
    std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop) {
  std::shared_ptr<ApplovinInterstitialProvider> unit(
      new ApplovinInterstitialProvider(settings, std::move(adsSettings), std::move(sdk), loop,
                                       sdk::mediation::Family::Interstitial));
  unit->Subscribe();
  return unit;
}

}  // namespace BW::Ads
