#pragma once
// The game's ads settings asset (assets/settings/ads_settings.json): the mediation network's key and
// unit ids, the pre-bid app and slot ids, the controller's settings and the game's extra
// interstitial and rewarded units. Every malformed field keeps its default and is named in the
// errors ("ads_settings.json: field 'controller.loading_strategy' ..."); a file that cannot be read
// at all gives the defaults. The ids in the repository are placeholders; real keys are not logged.
//
// Unit records: {"name", "ios_id", "android_id", "channel": "main"|"reserve"|"postbid"|"second_inter",
// "can_be_fallback", "auto_retry", "can_override_auto_retry", "force_back_to_back_loading",
// "can_override_retry_delay", "active_days": "(any)", "progress_to_load", "progress_to_show"}.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsControllerConfig.h"
#include "ads/AmazonAdsPreloader.h"
#include "ads/ApplovinStaticAdsSettings.h"

namespace BW::Ads {

struct AdsSettingsAsset {
  std::shared_ptr<ApplovinStaticAdsSettings> applovin = std::make_shared<ApplovinStaticAdsSettings>();
  std::shared_ptr<Config::AmazonAdsSettings> amazon = std::make_shared<Config::AmazonAdsSettings>();
  std::vector<AdChannel> preloadedChannels{AdChannel::Main};
  AdsControllerConfig controller;
  std::vector<Config::AdUnitSettingsPtr> extraInterstitials;
  std::vector<Config::AdUnitSettingsPtr> extraRewarded;

  static AdsSettingsAsset FromText(std::string_view text, std::string_view source, std::vector<std::string>& errors);
  static AdsSettingsAsset FromFile(const std::filesystem::path& path, std::vector<std::string>& errors);

  // The controller settings for this run: the default units of the mediation settings plus the
  // extra lists, every interstitial loading from `minProgressToLoadInterstitial` on, the banner
  // starting at "gameplay_bottom", back-to-back loading as the remote value says.
  AdsControllerConfig Prepare(bool enableBackToBackLoading, std::int32_t minProgressToLoadInterstitial);
};

}  // namespace BW::Ads
