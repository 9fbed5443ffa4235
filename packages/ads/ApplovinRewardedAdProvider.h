#pragma once
// The mediation network's rewarded unit: as the interstitial, plus the callbacks waiting for the
// next fill, StopLoading, the reward flag that tells Completed from Dismissed, and the debug switch
// that makes the unit report not ready.

#include <vector>

#include "ads/ApplovinFullscreenUnit.h"

namespace BW::Ads {

class ApplovinRewardedAdProvider final : public ApplovinFullscreenUnit<Providers::IRewardedAdUnit> {
 public:
  static std::shared_ptr<ApplovinRewardedAdProvider> Create(const Config::AdUnitSettingsPtr& settings,
                                                            std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                                                            std::shared_ptr<sdk::mediation::SimMediationSdk> sdk,
                                                            engine::FrameLoop& loop);
  Ad Type() const override { return Ad::Rewarded; }
  bool IsReady() const override { return status_ == Providers::AdUnitStatus::Filled && !notReadyDebug_; }
  using ApplovinFullscreenUnit::Load;
  void Load(LoadCallback callback) override;
  void StopLoading() override;
  bool IsNotReadyDebug() const override { return notReadyDebug_; }
  void SetNotReadyDebug(bool value) override { notReadyDebug_ = value; }

 protected:
  const char* ClassName() const override { return "ApplovinRewardedAdProvider"; }
  AdFailureReason LoadFailureReason() const override { return AdFailureReason::NotReadyFailed; }
  AdCallbackResult HiddenResult() const override {
    return isRewarded_ ? AdCallbackResult::Completed() : AdCallbackResult::Dismissed();
  }
  void OnFilled() override;
  void OnShowStarting() override { isRewarded_ = false; }
  void OnReward(const sdk::mediation::Reward& reward) override;

 private:
  using ApplovinFullscreenUnit::ApplovinFullscreenUnit;
  bool isRewarded_ = false;
  bool notReadyDebug_ = false;
  std::vector<LoadCallback> cachedLoadCallbacks_;
};

}  // namespace BW::Ads
