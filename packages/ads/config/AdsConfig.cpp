/*
 * Fills the ads settings from a JSON reader: general timings first, then one entry per placement.
 * ReadAdsConfig is the full read and calls ReadAdsConfigSettings, which leaves the placement map
 * untouched. Both write into an existing object, so what a missing key does depends on the field:
 * plain values fall back to a default, while an absent skip or double-interstitial section leaves
 * the earlier values in place.
 */
#include "ads/config/AdsConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace BW::Ads::Config {

namespace {

// An absent field gives nullopt rather than 0, so users of the config can tell an unset delay from
// a zero one.
std::optional<float> OptionalFloat(engine::JsonReader& reader, std::string_view field) {
  if (!reader.Has(field)) return std::nullopt;
  return reader.Float(field);
}

}  // namespace

std::string SkipConfig::ToString() const {
  return fmt::format("firstSessions={},secondsFromInstall={},triggers={}", firstSessionsCount, secondsInApp,
                     triggersCount);
}

void ReadPerPlacementConfig(engine::JsonReader& reader, PerPlacementConfig& config) {
  config.showEvery = reader.IntOr("show_every", 1);
  config.ignoreMinimumDelay = reader.BoolOr("ignore_interval", false);
  config.customMinimumDelay = OptionalFloat(reader, "custom_interval");
  config.customRewardedMinimumDelay = OptionalFloat(reader, "custom_rewarded_interval");
}

std::vector<std::string> PlacementNames(const engine::JsonReader& reader) {
  std::vector<std::string> names;
  const nlohmann::json* placements = reader.Raw("placements");
  if (placements == nullptr || !placements->is_object()) return names;
  // The default nlohmann object keeps its keys sorted, so names come in key order, not in document
  // order.
  for (const auto& [name, value] : placements->items()) names.push_back(name);
  return names;
}

void ReadAdsConfigSettings(engine::JsonReader& reader, AdsConfig& config) {
  config.timeInBackgroundInterval = reader.FloatOr("time_in_background_interval", 0);
  config.defaultMinimumDelay = reader.FloatOr("minimum_interval", 0);
  config.defaultRewardedMinimumDelay = OptionalFloat(reader, "minimum_rewarded_interval");
  if (auto skip = reader.ObjectOr("skip")) {
    config.defaultSkipConfig.firstSessionsCount = skip->IntOr("first_sessions", 0);
    config.defaultSkipConfig.secondsInApp = skip->FloatOr("seconds_from_app_install", 0);
    config.defaultSkipConfig.secondsInSession = skip->FloatOr("seconds_from_session_start", 0);
    config.defaultSkipConfig.triggersCount = skip->IntOr("triggers_count", 0);
  }
  if (auto doubles = reader.ObjectOr("double_interstitials")) {
    // Built afresh and moved in whole, so a key missing from the section takes its default and not
    // its earlier value.
    DoubleInterstitialConfig rule;
    rule.enable = doubles->BoolOr("enable", false);
    rule.placements = doubles->StringArrayOr("placements");
    rule.frequency = doubles->IntOr("frequency", 0);
    config.doubleInterstitialConfig = std::move(rule);
  }
}

void ReadAdsConfig(engine::JsonReader& reader, AdsConfig& config) {
  ReadAdsConfigSettings(reader, config);
  // Cleared even when the document has no placements, so entries from an earlier read do not
  // linger.
  config.placementConfigs.clear();
  if (auto placements = reader.ObjectOr("placements")) {
    for (const std::string& name : PlacementNames(reader)) {
      auto entry = std::make_shared<PerPlacementConfig>();
      engine::JsonReader record = placements->Object(name);
      ReadPerPlacementConfig(record, *entry);
      config.placementConfigs[name] = std::move(entry);
    }
  }
}

}  // namespace BW::Ads::Config
