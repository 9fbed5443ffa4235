#pragma once
// One show request as the unit checks see it: where, what for, and whether the unit is asked for
// as a fallback of another channel or format.

#include <cstdint>
#include <string>

namespace BW::Ads::Tools {

struct AdShowContext {
  enum class UsagePurpose : std::int32_t { Interstitial = 0, DoubleInterstitial = 1, RewardedAd = 2 };

  std::string Placement;
  bool Fallback = false;
  UsagePurpose Usage = UsagePurpose::Interstitial;

  AdShowContext() = default;
  AdShowContext(std::string placement, UsagePurpose usage, bool fallback)
      : Placement(std::move(placement)), Fallback(fallback), Usage(usage) {}

  static AdShowContext Interstitial(std::string placement, bool fallback) {
    return {std::move(placement), UsagePurpose::Interstitial, fallback};
  }
  static AdShowContext DoubleInterstitial(std::string placement, bool fallback) {
    return {std::move(placement), UsagePurpose::DoubleInterstitial, fallback};
  }
  static AdShowContext RewardedAd(std::string placement, bool fallback) {
    return {std::move(placement), UsagePurpose::RewardedAd, fallback};
  }
};

}  // namespace BW::Ads::Tools
