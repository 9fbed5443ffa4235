#pragma once
// A part of the game that rides on the ads controller: it may add its own show conditions, is
// switched on once the network has started, and hears every fill, failed load, show and change of
// the game progress. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdResults.h"

namespace BW::Ads {

namespace Conditions {
class IAdsConditions;
}
namespace Providers {
class IAdUnit;
}

class IAdsPlugin {
 public:
  virtual ~IAdsPlugin() = default;
  // Added to the controller's conditions for as long as the plugin is registered; none for no extra.
  virtual std::shared_ptr<Conditions::IAdsConditions> ExtraConditions() = 0;
  virtual bool IsEnabled() const = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual void OnAdLoaded(Providers::IAdUnit& unit) = 0;
  virtual void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) = 0;
  virtual void OnAdShown(Providers::IAdUnit& unit, const std::string& placement, const AdCallbackResult& result) = 0;
  virtual void OnGameProgressChanged(std::int32_t oldProgress, std::int32_t newProgress) = 0;
};

}  // namespace BW::Ads
