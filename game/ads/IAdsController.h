#pragma once
// What the boot and the privacy flow need of the ads controller (the project-wide owner of the ad
// network and its units). Flags set before initialisation are kept and applied when it initialises.

#include <cstdint>

#include "ads/AdUnitsConfig.h"
#include "engine/async/Task.h"

namespace BW::Ads {

class IAdsController {
 public:
  virtual ~IAdsController() = default;

  virtual void SetRetentionDay(std::uint32_t day) = 0;
  virtual void SetGameProgress(std::int32_t progress) = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
  // Completes with whether the network initialised; false at once for an invalid unit set.
  virtual engine::Task<bool> InitializeAsync(AdsControllerConfig config) = 0;
  // Before initialisation these only log that they cannot apply yet.
  virtual void OverrideAutoRetry(bool autoRetry) = 0;
  virtual void OverrideRetryDelay(float minSeconds, float maxSeconds) = 0;
};

}  // namespace BW::Ads
