/*
 * Supplies stand-alone units for three ad formats and a provider that creates them, so the ads
 * code can run its usual load and show calls without a network. Loads, fullscreen shows and
 * initialisation answer before the call returns, so callers must be ready for callbacks that run
 * inside their own call. The units must be owned by shared pointers, because scheduling a load
 * takes one from the unit itself.
 */
#pragma once
// A provider that needs no ad network: its test units fill at once, name their network
// "TestNetwork" and succeed every show at once. No network call and no thread change happens here.

#include <memory>

#include "ads/IAdUnit.h"

namespace BW::Ads::Providers {

class NoopInterstitialAdUnit final : public AdUnitImpl<IInterstitialAdUnit>,
                                     public std::enable_shared_from_this<NoopInterstitialAdUnit> {
 public:
  explicit NoopInterstitialAdUnit(const Config::AdUnitSettingsPtr& settings);
  Ad Type() const override { return Ad::Interstitial; }
  void Load() override;
  void ScheduleLoad(double seconds) override;
  void Show(const std::string& placement, ShowCallback callback) override;
  // Read at each show: when false, the unit stays empty after a show until something loads it
  // again.
  bool Autoload = true;

 protected:
  const char* ClassName() const override { return "NoopInterstitialAdUnit"; }
};

class NoopRewardedAdUnit final : public AdUnitImpl<IRewardedAdUnit>,
                                 public std::enable_shared_from_this<NoopRewardedAdUnit> {
 public:
  explicit NoopRewardedAdUnit(const Config::AdUnitSettingsPtr& settings);
  Ad Type() const override { return Ad::Rewarded; }
  // Filled and ready can differ here. The debug switch hides a loaded ad without discarding it, so
  // switching it off makes the unit ready again with no new load.
  bool IsReady() const override { return status_ == AdUnitStatus::Filled && !notReadyDebug_; }
  void Load() override { Load(nullptr); }
  // Unlike a network unit, a filled test unit answers the callback at once.
  void Load(LoadCallback callback) override;
  // A load finishes within its own call, so there is never one in progress to stop.
  void StopLoading() override {}
  void ScheduleLoad(double seconds) override;
  void Show(const std::string& placement, ShowCallback callback) override;
  bool IsNotReadyDebug() const override { return notReadyDebug_; }
  void SetNotReadyDebug(bool value) override { notReadyDebug_ = value; }
  bool Autoload = true;

 protected:
  const char* ClassName() const override { return "NoopRewardedAdUnit"; }

 private:
  bool notReadyDebug_ = false;
};

// Showing a banner only changes its status: no event is raised and no callback is involved. Hide
// returns it to Filled, so it can be shown again without another load.
class NoopBannerAdUnit final : public AdUnitImpl<IBannerAdUnit>, public std::enable_shared_from_this<NoopBannerAdUnit> {
 public:
  explicit NoopBannerAdUnit(const Config::AdUnitSettingsPtr& settings);
  Ad Type() const override { return Ad::Banner; }
  void Load() override;
  void ScheduleLoad(double seconds) override;
  void Show(const std::string&) override { status_ = AdUnitStatus::Showing; }
  void Hide() override { status_ = AdUnitStatus::Filled; }
  void SetRefreshRate(double) override {}

 protected:
  const char* ClassName() const override { return "NoopBannerAdUnit"; }
};

class NoAdsProvider final : public IAdsProvider {
 public:
  // False for every format, so callers that ask get no reserve channel from this provider.
  bool SupportsReserveAdChannel(Ad) const override { return false; }
  void Initialize(const AdsControllerConfig&, std::function<void(bool)> callback) override {
    // Runs before Initialize returns, so whatever the callback uses must be set up before the
    // call. The configuration is not read.
    if (callback) callback(true);
  }
  std::shared_ptr<IInterstitialAdUnit> CreateInterstitialAdUnit(const Config::AdUnitSettingsPtr& settings) override {
    // make_shared is required, not just convenient: shared_from_this in ScheduleLoad throws for a
    // unit that no shared pointer owns.
    return std::make_shared<NoopInterstitialAdUnit>(settings);
  }
  std::shared_ptr<IRewardedAdUnit> CreateRewardedAdUnit(const Config::AdUnitSettingsPtr& settings) override {
    return std::make_shared<NoopRewardedAdUnit>(settings);
  }
  std::shared_ptr<IBannerAdUnit> CreateBannerAdUnit(const Config::AdUnitSettingsPtr& settings) override {
    return std::make_shared<NoopBannerAdUnit>(settings);
  }
  void OpenDebugMenu() override {}
  // Consent and privacy settings are accepted and dropped, since no network receives them.
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}
};

}  // namespace BW::Ads::Providers
