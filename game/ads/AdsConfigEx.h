#pragma once
// The game's remote ads settings: the library's record plus the levels to pass before any
// interstitial and a per-placement least time between two ads of that placement. Read from
// "ads_config" by the remote values, which then call Validate and overwrite five base settings
// from keys of their own.

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ads/AdsConfig.h"

namespace BW::Ads {

struct PerPlacementConfigEx : Config::PerPlacementConfig {
  // Seconds; 0 or less: no such limit.
  std::int32_t SelfInterval = 0;
};

class AdsConfigEx : public Config::AdsConfig {
 public:
  std::int32_t InterstitialPassLevels = 0;
  std::map<std::string, std::shared_ptr<PerPlacementConfigEx>> PlacementConfigsEx;

  // The base record's per-placement map takes the same entries, so the library's rules read what
  // was parsed here.
  void Validate();

  // An "ads_config" object; false with every problem in `error` (each naming its field) when a
  // field has the wrong kind or is out of range, or the value is not an object.
  static bool Read(const nlohmann::json& json, AdsConfigEx& config, std::string& error);
};

}  // namespace BW::Ads
