#pragma once
// The mediation network's settings: the SDK key, the unit ids per platform, the muted start and the
// creative-id wait, and the default unit configuration built from them. The key is publishable
// client data, yet it is never logged.

#include <string>

#include "ads/AdUnitsConfig.h"

namespace BW::Ads {

class IApplovinAdsSettings {
 public:
  virtual ~IApplovinAdsSettings() = default;
  virtual const std::string& SdkKey() const = 0;
  virtual bool StartAdsMuted() const = 0;
  virtual bool NotifyBannerAdRevenue() const = 0;
  // Seconds; 0 or less: no wait.
  virtual float AdReviewCreativeIdTimeout() const = 0;
  virtual const std::string& InterstitialAdUnitId() const = 0;
  virtual const std::string& RewardedAdUnitId() const = 0;
  virtual const std::string& BannerAdUnitId() const = 0;
};

struct PlatformAdUnitIds {
  std::string BannerAdUnitId;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string InterstitialReserveAdUnitId;
  std::string RewardedReserveAdUnitId;
  std::string InterstitialSecondAdUnitId;
};

class ApplovinStaticAdsSettings final : public IApplovinAdsSettings {
 public:
  static constexpr const char* INTER_MAIN_UNIT_NAME = "inter_main";
  static constexpr const char* INTER_RESERVE_UNIT_NAME = "inter_reserve";
  static constexpr const char* INTER_SECOND_UNIT_NAME = "inter_second";
  static constexpr const char* REW_MAIN_UNIT_NAME = "rew_main";
  static constexpr const char* REW_RESERVE_UNIT_NAME = "rew_reserve";
  static constexpr const char* BANNER_UNIT_NAME = "banner";

  // Stored fields.
  std::string sdkKey;
  PlatformAdUnitIds ios;
  PlatformAdUnitIds android;
  bool startAdsMuted = true;
  float adReviewCreativeIdTimeout = -1;

  // Run-time ids: this build runs as Android, so they are the Android ids.
  PlatformAdUnitIds Current;
  void ResetPlatformDefaultValues() { Current = android; }

  // The six default units; interstitial and rewarded entries without an id are dropped, the banner stays.
  Config::AdUnitsConfig GetAdUnits() const;

  const std::string& SdkKey() const override { return sdkKey; }
  bool StartAdsMuted() const override { return startAdsMuted; }
  bool NotifyBannerAdRevenue() const override { return false; }
  float AdReviewCreativeIdTimeout() const override { return adReviewCreativeIdTimeout; }
  const std::string& InterstitialAdUnitId() const override { return Current.InterstitialAdUnitId; }
  const std::string& RewardedAdUnitId() const override { return Current.RewardedAdUnitId; }
  const std::string& BannerAdUnitId() const override { return Current.BannerAdUnitId; }
};

}  // namespace BW::Ads
