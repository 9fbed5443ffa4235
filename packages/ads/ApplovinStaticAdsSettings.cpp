/*
 * Turns the stored unit ids into the default configuration: it builds three interstitial, two
 * rewarded and one banner entry, then removes the fullscreen ones without a valid Android id. It
 * reads the ios and android fields, not Current.
 */
#include "ads/ApplovinStaticAdsSettings.h"

#include <algorithm>

namespace BW::Ads {

Config::AdUnitsConfig ApplovinStaticAdsSettings::GetAdUnits() const {
  using Config::AdUnitSettings;
  // The four flags are positional: auto-retry, its override, back-to-back loading and the
  // retry-delay override.
  auto make = [](const char* name, const std::string& iosId, const std::string& androidId, AdChannel channel,
                 bool autoRetry, bool canOverrideAutoRetry, bool forceB2B, bool canOverrideRetryDelay) {
    auto settings = std::make_shared<AdUnitSettings>(name, iosId, androidId, channel);
    settings->AutoRetry = autoRetry;
    settings->CanOverrideAutoRetry = canOverrideAutoRetry;
    settings->ForceBackToBackLoading = forceB2B;
    settings->CanOverrideRetryDelay = canOverrideRetryDelay;
    return settings;
  };
  Config::AdUnitsConfig config;
  // The main unit retries by itself and loads back to back, with no overrides; the other two have
  // these four flags reversed. The rewarded pair follows the same pattern.
  config.Interstitials = std::vector<Config::AdUnitSettingsPtr>{
      make(INTER_MAIN_UNIT_NAME, ios.InterstitialAdUnitId, android.InterstitialAdUnitId, AdChannel::Main, true, false,
           true, false),
      make(INTER_RESERVE_UNIT_NAME, ios.InterstitialReserveAdUnitId, android.InterstitialReserveAdUnitId,
           AdChannel::Reserve, false, true, false, true),
      make(INTER_SECOND_UNIT_NAME, ios.InterstitialSecondAdUnitId, android.InterstitialSecondAdUnitId,
           AdChannel::SecondInter, false, true, false, true)};
  config.RewardedAds = std::vector<Config::AdUnitSettingsPtr>{
      make(REW_MAIN_UNIT_NAME, ios.RewardedAdUnitId, android.RewardedAdUnitId, AdChannel::Main, true, false, true,
           false),
      make(REW_RESERVE_UNIT_NAME, ios.RewardedReserveAdUnitId, android.RewardedReserveAdUnitId, AdChannel::Reserve,
           false, true, false, true)};
  config.Banner = make(BANNER_UNIT_NAME, ios.BannerAdUnitId, android.BannerAdUnitId, AdChannel::Main, true, false,
                       false, false);
  auto blank = [](const Config::AdUnitSettingsPtr& settings) {
    // An entry with only an iOS id counts as blank and is dropped.
    return !Config::AdUnitsConfig::IsValidAdUnitId(settings->AndroidId);
  };
  // Both lists were assigned above, so they can be dereferenced here.
  std::erase_if(*config.Interstitials, blank);
  std::erase_if(*config.RewardedAds, blank);
  return config;
}

}  // namespace BW::Ads
