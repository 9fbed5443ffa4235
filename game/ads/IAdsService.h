#pragma once
// The game's one door to ads. Callers ask for a show by placement and await one result; a failure
// comes back as a result, never as an exception, and the ads layer shows its own error notices.

#include <string>

#include "ads/AdCallbackResult.h"
#include "engine/async/Task.h"
#include "utilities/flags/CompositeBool.h"

namespace BW::Ads {

class IAdsService {
 public:
  virtual ~IAdsService() = default;

  // Prepares the ads for the Gameplay scene; called once, first, by the Gameplay entry.
  virtual void Init() = 0;
  // Completes with one result when the show ends, is refused or fails.
  virtual engine::Task<AdCallbackResult> ShowInterstitial(std::string placement) = 0;
  // Loads (waiting at most 10 s for a fill), shows and completes with one result.
  virtual engine::Task<AdCallbackResult> ShowRewardedVideo(std::string placement) = 0;
  // The banner shows only while this flag is true (every dependency registered on it is true).
  virtual Utilities::CompositeBool& BannerVisibility() = 0;
  // The adaptive banner height in density-independent units.
  virtual float GetBannerHeight() = 0;
};

}  // namespace BW::Ads
