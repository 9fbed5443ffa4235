#pragma once
// The mediation network's interstitial unit. A closed ad completes its show with Completed; a failed
// load is reported with the reason NotReady unless its code says no connection or no fill.

#include "ads/ApplovinFullscreenUnit.h"

namespace BW::Ads {

class ApplovinInterstitialProvider final : public ApplovinFullscreenUnit<Providers::IInterstitialAdUnit> {
 public:
  static std::shared_ptr<ApplovinInterstitialProvider> Create(const Config::AdUnitSettingsPtr& settings,
                                                              std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                                                              std::shared_ptr<sdk::mediation::SimMediationSdk> sdk,
                                                              engine::FrameLoop& loop);
  Ad Type() const override { return Ad::Interstitial; }

 protected:
  const char* ClassName() const override { return "ApplovinInterstitialProvider"; }
  AdFailureReason LoadFailureReason() const override { return AdFailureReason::NotReady; }
  AdCallbackResult HiddenResult() const override { return AdCallbackResult::Completed(); }

 private:
  using ApplovinFullscreenUnit::ApplovinFullscreenUnit;
};

}  // namespace BW::Ads
