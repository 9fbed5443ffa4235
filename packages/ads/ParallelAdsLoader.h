#pragma once
// The loader keeps the full-screen units filled. At start-up it starts every permitted unit of each
// enabled group, spreading the starts; afterwards it answers each unit's fill, load failure, show and
// show failure by scheduling that unit's next load, backing off exponentially after failures.
// The parallel loader retries every unit on its own; the sequential loader (SequentialAdsLoader)
// runs the main interstitial and main rewarded groups as waterfalls. Postbid units are never started
// here (the postbid floors start them once a reference price exists), only reloaded after that.
// Operations that take a report append diagnostic lines to it; the caller logs it. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ads/ExponentialBackoff.h"
#include "ads/IAdsController.h"

namespace BW::Ads::Loader {

class IAdsLoader {
 public:
  virtual ~IAdsLoader() = default;
  virtual AdsLoadingStrategy Type() const = 0;
  virtual void StartupAll(bool useStartupDelays, std::string* report) = 0;
  virtual void StartupGroup(Ad type, AdChannel channel, double delay, std::string* report) = 0;
  virtual void FlushScheduledLoading(Ad type, AdChannel channel, std::string* report) = 0;
  virtual std::pair<bool, std::string> CanStartup(const Providers::IAdUnit& unit) = 0;
  virtual std::pair<bool, std::string> CanRetry(const Providers::IAdUnit& unit) = 0;
  virtual void OverrideRetryDelay(float minDelay, float maxDelay) = 0;
  virtual void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) = 0;
  virtual void OnAdLoaded(Providers::IAdUnit& unit) = 0;
  virtual void OnAdShown(Providers::IAdUnit& unit, const AdCallbackResult& result) = 0;
  virtual void OnAdShowFailed(Providers::IAdUnit& unit, const AdFailure& failure) = 0;
};

class ParallelAdsLoader : public IAdsLoader {
 public:
  struct PerUnitState {
    Tools::ExponentialBackoff RetryBackoff = Tools::ExponentialBackoff::DefaultFrequency();
    bool CanOverrideRetryDelay = false;
  };

  explicit ParallelAdsLoader(IAdsController& controller);

  AdsLoadingStrategy Type() const override { return AdsLoadingStrategy::Parallel; }
  void StartupAll(bool useStartupDelays, std::string* report) override;
  void StartupGroup(Ad type, AdChannel channel, double delay, std::string* report) override;
  void FlushScheduledLoading(Ad type, AdChannel channel, std::string* report) override;
  std::pair<bool, std::string> CanStartup(const Providers::IAdUnit& unit) override;
  std::pair<bool, std::string> CanRetry(const Providers::IAdUnit& unit) override;
  void OverrideRetryDelay(float minDelay, float maxDelay) override;
  void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) override;
  void OnAdLoaded(Providers::IAdUnit& unit) override;
  void OnAdShown(Providers::IAdUnit& unit, const AdCallbackResult& result) override;
  void OnAdShowFailed(Providers::IAdUnit& unit, const AdFailure& failure) override;

  const std::map<std::string, PerUnitState>& States() const { return states_; }

 protected:
  bool StartupAdUnit(Providers::IAdUnit& unit, double delay, std::string* report);
  void TryReload(Providers::IAdUnit& unit, double delay);
  IAdsController& controller_;

 private:
  PerUnitState* Find(const Providers::IAdUnit& unit);
  std::map<std::string, PerUnitState> states_;
};

}  // namespace BW::Ads::Loader
