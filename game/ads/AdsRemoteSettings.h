#pragma once
// The ads' remote values, read and range-checked: the "ads_config" record with the five keys that
// override it, and the loaders' retry settings. A value out of range (a negative or endless
// interval, a minimum retry delay above the maximum) is never used: its default stands and the
// message names the key.

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsConfig.h"
#include "remote/IRemoteConfigProvider.h"

namespace BW::Ads {

struct AdsRetrySettings {
  bool overrideAutoRetry = false;
  float minDelay = 2;
  float maxDelay = 64;
};

class AdsRemoteSettings {
 public:
  // The longest retry delay a remote value may ask for.
  static constexpr float kMaxRetryDelay = 3600;

  // "ads_config" (falling back to `defaultAdsConfig`, the defaults file's text), then
  // "ads_minimum_interval", "ads_minimum_rewarded_interval", "ads_skip_after_sessions",
  // "ads_skip_after_seconds_in_app" and "ads_skip_after_seconds_in_session" over it.
  static Config::AdsConfig ReadAdsConfig(Remote::IRemoteConfigProvider& remote, std::string_view defaultAdsConfig,
                                         std::vector<std::string>& errors);
  // The five overriding keys, each checked against `config`'s own value, which stands for one out
  // of range; the record read from "ads_config" and the remote values' copy of it share them.
  static Config::AdsConfigOverrides ReadOverrides(Remote::IRemoteConfigProvider& remote,
                                                  const Config::AdsConfig& config, std::vector<std::string>& errors);
  // "ads_loading_auto_retry", "ads_loading_min_delay", "ads_loading_max_delay".
  static AdsRetrySettings ReadRetrySettings(Remote::IRemoteConfigProvider& remote, std::vector<std::string>& errors);
};

}  // namespace BW::Ads
