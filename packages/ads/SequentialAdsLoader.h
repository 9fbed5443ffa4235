#pragma once
// The sequential loader: the main interstitial and the main rewarded groups load as waterfalls, one
// unit at a time in settings order; a no-fill moves on to the next unit at once, a pass over the
// whole group backs off, a lost connection retries the same unit after its own back-off. Every
// other group loads as in the parallel loader.

#include <memory>
#include <string>
#include <vector>

#include "ads/ParallelAdsLoader.h"

namespace BW::Ads::Loader {

class SequentialLoadingGroup {
 public:
  SequentialLoadingGroup(IAdsLoader& loader, std::vector<AdUnits::UnitPtr> adUnits, Ad type, AdChannel channel);

  Ad Type() const { return type_; }
  AdChannel Channel() const { return channel_; }
  std::int32_t CurrentUnitIndex() const { return currentUnitIndex_; }
  const Tools::ExponentialBackoff& WaterfallBackoff() const { return waterfallBackoff_; }
  const Tools::ExponentialBackoff& NoConnectionBackoff() const { return noConnectionBackoff_; }
  bool Contains(const Providers::IAdUnit& unit) const;

  void Startup(double delay, std::string* report);
  void FlushScheduledLoading(std::string* report);
  void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure);
  void OnAdLoaded(Providers::IAdUnit& unit);
  void OnAdShown();

 private:
  void TryReload(double delay);
  std::pair<std::int32_t, bool> FindAvailableUnit(bool startup, std::string* report);
  void LoadNextAdUnit(bool startup, double delay, std::string* report);
  bool IsCurrent(const Providers::IAdUnit& unit) const;

  IAdsLoader& loader_;
  std::vector<AdUnits::UnitPtr> adUnits_;
  Tools::ExponentialBackoff waterfallBackoff_ = Tools::ExponentialBackoff::DefaultFrequency();
  Tools::ExponentialBackoff noConnectionBackoff_ = Tools::ExponentialBackoff::DefaultFrequency();
  Ad type_;
  AdChannel channel_;
  std::int32_t currentUnitIndex_ = 0;
};

class SequentialAdsLoader final : public ParallelAdsLoader {
 public:
  explicit SequentialAdsLoader(IAdsController& controller);

  AdsLoadingStrategy Type() const override { return AdsLoadingStrategy::Sequential; }
  void StartupGroup(Ad type, AdChannel channel, double delay, std::string* report) override;
  void FlushScheduledLoading(Ad type, AdChannel channel, std::string* report) override;
  void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) override;
  void OnAdLoaded(Providers::IAdUnit& unit) override;
  void OnAdShown(Providers::IAdUnit& unit, const AdCallbackResult& result) override;
  void OnAdShowFailed(Providers::IAdUnit& unit, const AdFailure& failure) override;

  const std::vector<std::unique_ptr<SequentialLoadingGroup>>& Groups() const { return loadingGroups_; }

 private:
  SequentialLoadingGroup* Find(Ad type, AdChannel channel);
  std::vector<std::unique_ptr<SequentialLoadingGroup>> loadingGroups_;
};

}  // namespace BW::Ads::Loader
