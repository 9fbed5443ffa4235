#pragma once
// The steps a show command reports when it starts one; the controller relays them in its step
// events, and the crash-report keys and the logs read them.

#include <cstdint>

namespace BW::Ads {

enum class InterstitialCommandStep : std::int32_t { ShowPostbid = 0, ShowMain = 1, ShowReserve = 2 };

enum class DoubleInterstitialCommandStep : std::int32_t { ShowFirstAd = 0, ShowSecondAd = 1 };

enum class RewardedCommandStep : std::int32_t {
  ShowPostbidRewarded = 0,
  LoadMainRewarded = 1,
  ShowMainRewarded = 2,
  ShowReserveRewarded = 3,
  ShowPostbidInterstitial = 4,
  ShowMainInterstitial = 5,
  ShowReserveInterstitial = 6,
  ShowDoubleInterstitialSubstep = 7,
};

}  // namespace BW::Ads
