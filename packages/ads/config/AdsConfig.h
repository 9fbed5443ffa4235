#pragma once
// The ads library's remote settings record, read from the remote value "ads_config": the skip rule
// of the first sessions, the double-interstitial rule and the per-placement rules. A missing key
// keeps its default; a key of the wrong kind is reported on the reader, so the whole record can be
// refused and the defaults file's one used instead.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace BW::Ads::Config {

struct SkipConfig {
  std::int32_t firstSessionsCount = 0;
  float secondsInApp = 0;
  float secondsInSession = 0;
  std::int32_t triggersCount = 0;

  // "firstSessions={0},secondsFromInstall={1},triggers={2}".
  std::string ToString() const;
};

struct DoubleInterstitialConfig {
  bool enable = false;
  std::vector<std::string> placements;
  std::int32_t frequency = 0;
};

struct PerPlacementConfig {
  virtual ~PerPlacementConfig() = default;
  std::int32_t showEvery = 1;
  bool ignoreMinimumDelay = false;
  std::optional<float> customMinimumDelay;
  std::optional<float> customRewardedMinimumDelay;
};

class AdsConfig {
 public:
  virtual ~AdsConfig() = default;

  float timeInBackgroundInterval = 0;
  float defaultMinimumDelay = 0;
  // Absent: the interstitial's cooldown holds after a rewarded ad too.
  std::optional<float> defaultRewardedMinimumDelay;
  SkipConfig defaultSkipConfig;
  std::optional<DoubleInterstitialConfig> doubleInterstitialConfig;
  std::map<std::string, std::shared_ptr<PerPlacementConfig>> placementConfigs;
};

// The base record's keys of an "ads_config" object.
void ReadAdsConfig(engine::JsonReader& reader, AdsConfig& config);
// The same without "placements", for records that read their own kind of placement entry.
void ReadAdsConfigSettings(engine::JsonReader& reader, AdsConfig& config);
// The library's keys of one entry under "placements".
void ReadPerPlacementConfig(engine::JsonReader& reader, PerPlacementConfig& config);
// The names under "placements", in key order; empty when there is no such object.
std::vector<std::string> PlacementNames(const engine::JsonReader& reader);

}  // namespace BW::Ads::Config
