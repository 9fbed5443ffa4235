#include "ads/AdsConfigEx.h"

#include <nlohmann/json.hpp>

namespace BW::Ads {

void AdsConfigEx::Validate() {
  std::map<std::string, std::shared_ptr<Config::PerPlacementConfig>> placements;
  for (const auto& [name, entry] : PlacementConfigsEx) placements[name] = entry;
  placementConfigs = std::move(placements);
}

bool AdsConfigEx::Read(const nlohmann::json& json, AdsConfigEx& config, std::string& error) {
  engine::JsonReader reader(json, "ads_config");
  AdsConfigEx read;
  Config::ReadAdsConfigSettings(reader, read);
  read.InterstitialPassLevels = reader.IntOr("interstitial_pass_levels", 0);
  if (auto placements = reader.ObjectOr("placements")) {
    for (const std::string& name : Config::PlacementNames(reader)) {
      auto entry = std::make_shared<PerPlacementConfigEx>();
      engine::JsonReader record = placements->Object(name);
      Config::ReadPerPlacementConfig(record, *entry);
      entry->SelfInterval = record.IntOr("self_interval", 0);
      read.PlacementConfigsEx[name] = std::move(entry);
    }
  }
  if (!reader.Ok()) {
    error = reader.ErrorText();
    return false;
  }
  config = std::move(read);
  return true;
}

}  // namespace BW::Ads
