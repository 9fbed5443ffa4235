#pragma once
// The mediation network's one banner. It is created in the SDK once, by the first load, and then
// refreshes itself there; the unit shows and hides it, passes the refresh interval and a floor (only
// one set before creation reaches the network), and relays the SDK's banner events, each moved to
// the main thread first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinStaticAdsSettings.h"
#include "ads/IAdUnit.h"
#include "engine/core/FrameLoop.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace BW::Ads::Providers {

class ApplovinBannerAdUnit final : public AdUnitImpl<IBannerAdUnit>,
                                   public std::enable_shared_from_this<ApplovinBannerAdUnit> {
 public:
  static std::shared_ptr<ApplovinBannerAdUnit> Create(const Config::AdUnitSettingsPtr& settings,
                                                      std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                                                      std::shared_ptr<sdk::mediation::SimMediationSdk> sdk,
                                                      engine::FrameLoop& loop);
  ~ApplovinBannerAdUnit() override;

  Ad Type() const override { return Ad::Banner; }
  void Load() override;
  void ScheduleLoad(double seconds) override;
  void Show(const std::string& placement) override;
  void Hide() override;
  // Whole seconds, halves to even, as "ad_refresh_seconds".
  void SetRefreshRate(double seconds) override;
  bool SetPriceFloor(std::optional<double> cpi) override;

  const std::string& Placement() const { return placement_; }

 protected:
  const char* ClassName() const override { return "ApplovinBannerAdUnit"; }

 private:
  ApplovinBannerAdUnit(const Config::AdUnitSettingsPtr& settings, std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                       std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop);
  void Subscribe();

  std::shared_ptr<const IApplovinAdsSettings> adsSettings_;
  std::shared_ptr<sdk::mediation::SimMediationSdk> sdk_;
  engine::FrameLoop& loop_;
  std::optional<double> cpm_;
  bool isCreated_ = false;
  std::string placement_;
  std::vector<std::uint64_t> subscriptions_;
};

}  // namespace BW::Ads::Providers
