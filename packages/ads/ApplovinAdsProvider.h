#pragma once
// The mediation network's provider: records the id of every unit it creates, starts the SDK with all
// of them and makes the three unit kinds. A start the SDK never reports is given up after
// kSdkStartTimeLimit seconds of real time, and the ads go on as if it had started, so the loaders
// still run and a late start is simply used.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ApplovinStaticAdsSettings.h"
#include "ads/IAdUnit.h"
#include "engine/core/FrameLoop.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace BW::Ads::Providers {

class IApplovinNetworkInitializer {
 public:
  virtual ~IApplovinNetworkInitializer() = default;
  virtual void Initialize(const sdk::mediation::SdkConfiguration& configuration) = 0;
};

class ApplovinAdsProvider final : public IAdsProvider {
 public:
  static constexpr double kSdkStartTimeLimit = 10;

  ApplovinAdsProvider(std::shared_ptr<const IApplovinAdsSettings> settings,
                      std::vector<std::shared_ptr<IApplovinNetworkInitializer>> initializers,
                      std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop,
                      double sdkStartTimeLimit = kSdkStartTimeLimit);
  ~ApplovinAdsProvider() override;

  bool SupportsReserveAdChannel(Ad type) const override;
  void Initialize(const AdsControllerConfig& config, std::function<void(bool)> callback) override;
  std::shared_ptr<IInterstitialAdUnit> CreateInterstitialAdUnit(const Config::AdUnitSettingsPtr& settings) override;
  std::shared_ptr<IRewardedAdUnit> CreateRewardedAdUnit(const Config::AdUnitSettingsPtr& settings) override;
  std::shared_ptr<IBannerAdUnit> CreateBannerAdUnit(const Config::AdUnitSettingsPtr& settings) override;
  void OpenDebugMenu() override { sdk_->ShowMediationDebugger(); }
  void SetHasUserConsent(bool consent) override { sdk_->SetHasUserConsent(consent); }
  void SetDoNotSell(bool doNotSell) override { sdk_->SetDoNotSell(doNotSell); }
  void SetIsAgeRestrictedUser(bool) override {}

  const std::vector<std::string>& AdUnitIds() const { return adUnits_; }
  const std::vector<std::string>& ManagedBackToBackAdUnits() const { return managedBackToBackAdUnits_; }

 private:
  struct Start;
  void RecordFullscreen(const Config::AdUnitSettingsPtr& settings);

  std::vector<std::string> managedBackToBackAdUnits_;
  std::vector<std::string> adUnits_;
  std::shared_ptr<const IApplovinAdsSettings> settings_;
  std::vector<std::shared_ptr<IApplovinNetworkInitializer>> initializers_;
  std::shared_ptr<sdk::mediation::SimMediationSdk> sdk_;
  engine::FrameLoop& loop_;
  double sdkStartTimeLimit_;
  std::shared_ptr<Start> start_;
  std::uint64_t subscription_ = 0;
};

}  // namespace BW::Ads::Providers
