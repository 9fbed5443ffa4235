#pragma once
// What the mediation network's interstitial and rewarded units share: one unit id over one family
// of the SDK, its status machine, the floor and auto-retry parameters sent with each load, the show
// with its single callback, and the SDK's events turned into unit state and unit events.
//
// The SDK raises its events on its own thread. Every handler first moves to the main thread and
// only there reads or changes the unit and raises the unit's events, so the loaders, the floors, the
// observer and the game only ever see a unit from the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinStaticAdsSettings.h"
#include "ads/IAdUnit.h"
#include "engine/core/FrameLoop.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace BW::Ads {

template <class Interface>
class ApplovinFullscreenUnit : public Providers::AdUnitImpl<Interface>,
                               public std::enable_shared_from_this<ApplovinFullscreenUnit<Interface>> {
 public:
  ~ApplovinFullscreenUnit() override;

  using Interface::Load;
  void Load() override;
  void ScheduleLoad(double seconds) override;
  void Show(const std::string& placement, Providers::IFullscreenAdUnit::ShowCallback callback) override;
  bool SetPriceFloor(std::optional<double> cpi) override;
  bool OverrideAutoRetry(std::optional<bool> autoRetry) override;

  const std::string& Placement() const { return placement_; }
  std::optional<double> Cpm() const { return cpm_; }

 protected:
  ApplovinFullscreenUnit(const Config::AdUnitSettingsPtr& settings, std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                         std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop,
                         sdk::mediation::Family family);
  // Subscribes the SDK handlers; called once the unit is owned by a shared pointer.
  void Subscribe();

  // The family's differences.
  virtual AdFailureReason LoadFailureReason() const = 0;
  virtual AdCallbackResult HiddenResult() const = 0;
  virtual void OnFilled() {}
  virtual void OnShowStarting() {}
  virtual void OnReward(const sdk::mediation::Reward&) {}

  sdk::mediation::FullscreenAds& Family() const;
  void CompleteShow(const AdCallbackResult& result);

  std::shared_ptr<const IApplovinAdsSettings> adsSettings_;
  std::shared_ptr<sdk::mediation::SimMediationSdk> sdk_;
  engine::FrameLoop& loop_;
  sdk::mediation::Family family_;
  Providers::IFullscreenAdUnit::ShowCallback cachedCallback_;
  std::optional<double> cpm_;
  // Unset: the settings' AutoRetry decides.
  std::optional<bool> autoRetryOverride_;
  std::optional<std::string> adReviewCreativeId_;
  std::string placement_;

 private:
  template <class Handler>
  auto OnMain(Handler handler);
  void HandleRevenue(const sdk::mediation::AdInfo& info);
  void HandleClick(const sdk::mediation::AdInfo& info);
  void RaiseWhenCreativeIdKnown(std::function<void(ApplovinFullscreenUnit&)> raise);
  std::vector<std::uint64_t> subscriptions_;
};

}  // namespace BW::Ads
