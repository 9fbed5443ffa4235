#pragma once
// The remote "ads_config" record and the factory of the interstitial show conditions it describes:
// a skip rule for the first sessions, seconds and triggers, and per placement a show-every rule and
// cooldowns after the last interstitial and the last rewarded ad.
//
// Reading is strict about ranges: a field of the wrong kind, a negative interval or count, or a
// number that is not finite keeps its default with a message naming the field; text that is not a
// JSON object falls back to the fallback text (the defaults file's value), and that failing too, to
// the built-in defaults.

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsConditions.h"

namespace BW::Ads::Config {

struct DoubleInterstitialConfig {
  bool enable = false;
  std::vector<std::string> placements;
  std::int32_t frequency = 0;
};

struct PerPlacementConfig {
  std::int32_t showEvery = 1;
  bool ignoreMinimumDelay = false;
  std::optional<float> customMinimumDelay;
  std::optional<float> customRewardedMinimumDelay;
};

// The values the game's remote keys put over the record (each already range-checked).
struct AdsConfigOverrides {
  float minimumInterval = 0;
  float minimumRewardedInterval = 0;
  std::int32_t skipAfterSessions = 0;
  float skipAfterSecondsInApp = 0;
  float skipAfterSecondsInSession = 0;
};

class AdsConfig {
 public:
  float timeInBackgroundInterval = 0;
  float defaultMinimumDelay = 0;
  std::optional<float> defaultRewardedMinimumDelay;
  Conditions::SkipConfig defaultSkipConfig;
  std::optional<DoubleInterstitialConfig> doubleInterstitialConfig;
  std::map<std::string, PerPlacementConfig> placementConfigs;

  // Never throws; every problem is appended to `errors`.
  static AdsConfig FromJson(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors);
  static AdsConfig Parse(std::string_view text, std::string_view source, std::vector<std::string>& errors);
  // `text` first; when it is not a JSON object, `fallbackText`; then the built-in defaults.
  static AdsConfig ParseWithFallback(std::string_view text, std::string_view fallbackText,
                                     std::vector<std::string>& errors);
  void ApplyOverrides(const AdsConfigOverrides& overrides);

  using Clock = std::function<double()>;
  std::vector<Conditions::Condition> CreateShowInterstitialConditions(IAdsSessionValues& sessionValues,
                                                                       const Clock& unscaledNow) const;
  std::shared_ptr<Conditions::PerPlacementConditions> CreatePlacementConditions(IAdsSessionValues& sessionValues,
                                                                                 const Clock& unscaledNow) const;
  std::vector<Conditions::Condition> CreateConditionsForPlacement(IAdsSessionValues& sessionValues,
                                                                  const Clock& unscaledNow,
                                                                  const std::string& placement) const;
  std::vector<Conditions::Condition> CreateConditionsForDefaultPlacement(IAdsSessionValues& sessionValues,
                                                                         const Clock& unscaledNow) const;
  std::vector<Conditions::Condition> CreateShowDoubleInterstitialConditions(IAdsSessionValues& sessionValues) const;
};

}  // namespace BW::Ads::Config
