/*
 * Parses the game's ads settings in two passes over the same JSON: the library reads its base
 * record, then a second reader picks up the game's additional fields. Validate copies the
 * placements back into the base map.
 */
#include "ads/AdsConfigEx.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace BW::Ads {

void AdsConfigEx::Validate() {
  std::map<std::string, Config::PerPlacementConfig> placements;
  // The assignment copies only the base part, so SelfInterval stays behind and later edits to an
  // entry need another Validate. Entries must not be null.
  for (const auto& [name, entry] : PlacementConfigsEx) placements[name] = *entry;
  placementConfigs = std::move(placements);
}

bool AdsConfigEx::Read(const nlohmann::json& json, AdsConfigEx& config, std::string& error) {
  std::vector<std::string> errors;
  if (!json.is_object()) {
    error = "ads_config: not a JSON object";
    return false;
  }
  // Everything is read into a local record, so a failure leaves the caller's config untouched.
  AdsConfigEx read;
  static_cast<Config::AdsConfig&>(read) = Config::AdsConfig::FromJson(json, "ads_config", errors);
  engine::JsonReader reader(json, "ads_config");
  read.InterstitialPassLevels = reader.IntOr("interstitial_pass_levels", 0);
  for (const auto& [name, placement] : read.placementConfigs) {
    auto entry = std::make_shared<PerPlacementConfigEx>();
    static_cast<Config::PerPlacementConfig&>(*entry) = placement;
    entry->SelfInterval = reader.Object("placements").Object(name).IntOr("self_interval", 0);
    read.PlacementConfigsEx[name] = std::move(entry);
  }
  for (const auto& problem : reader.Errors()) errors.push_back(problem);
  if (!errors.empty()) {
    error.clear();
    for (const auto& problem : errors) error += (error.empty() ? "" : "; ") + problem;
    return false;
  }
  config = std::move(read);
  return true;
}

}  // namespace BW::Ads
