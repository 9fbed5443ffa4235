/*
 * Turns the ads_config JSON into an AdsConfig and builds condition lists from it. Text goes
 * through ParseObject, then Read, which takes one field at a time, so one bad field costs only its
 * own value; messages collect in the caller's error list. Overrides have to be applied before the
 * Create methods run, because conditions copy the numbers they are given. The session values are
 * passed on by reference and must outlive the conditions built here.
 */
#include "ads/AdsConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/AdsDebug.h"
#include "engine/json/Json.h"

namespace BW::Ads::Config {

using namespace Conditions;

namespace {

// A float of seconds that must be finite and not negative.
float Seconds(engine::JsonReader& reader, std::string_view field, float fallback) {
  const float value = reader.FloatOr(field, fallback);
  // The finite check is what stops infinity, which would pass the test for 0 or more and make a
  // cooldown that never ends.
  if (std::isfinite(value) && value >= 0) return value;
  reader.Fail(field, "must be a number of seconds, 0 or more; " + Tools::InvariantNumber(fallback) + " stands");
  return fallback;
}

std::optional<float> OptionalSeconds(engine::JsonReader& reader, std::string_view field) {
  // Absence has to stay distinct from 0: an unset delay falls through to another delay when
  // conditions are built, while 0 is a real value that ends the search.
  if (!reader.Has(field)) return std::nullopt;
  // The -1 lies outside the accepted range, so if it comes back it leaves the field unset and
  // cannot pass for a delay.
  const float value = reader.Float(field, -1);
  if (std::isfinite(value) && value >= 0) return value;
  reader.Fail(field, "must be a number of seconds, 0 or more; left unset");
  return std::nullopt;
}

std::int32_t Count(engine::JsonReader& reader, std::string_view field, std::int32_t fallback) {
  const std::int32_t value = reader.IntOr(field, fallback);
  if (value >= 0) return value;
  reader.Fail(field, "must be 0 or more; " + std::to_string(fallback) + " stands");
  return fallback;
}

AdsConfig Read(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors) {
  AdsConfig config;
  engine::JsonReader reader(json, std::string(source));
  config.timeInBackgroundInterval = Seconds(reader, "time_in_background_interval", 0);
  config.defaultMinimumDelay = Seconds(reader, "minimum_interval", 0);
  config.defaultRewardedMinimumDelay = OptionalSeconds(reader, "minimum_rewarded_interval");
  // Without a skip object the zeros of SkipConfig stand, which hold back no session, second or
  // trigger.
  if (auto skip = reader.ObjectOr("skip")) {
    config.defaultSkipConfig.firstSessionsCount = Count(*skip, "first_sessions", 0);
    config.defaultSkipConfig.secondsInApp = Seconds(*skip, "seconds_from_app_install", 0);
    config.defaultSkipConfig.secondsInSession = Seconds(*skip, "seconds_from_session_start", 0);
    config.defaultSkipConfig.triggersCount = Count(*skip, "triggers_count", 0);
  }
  // The optional is filled only when the object is there. Left empty, it has the same effect as
  // enable being false: no double interstitials.
  if (auto doubles = reader.ObjectOr("double_interstitials")) {
    DoubleInterstitialConfig doubleConfig;
    doubleConfig.enable = doubles->BoolOr("enable", false);
    doubleConfig.placements = doubles->StringArrayOr("placements");
    doubleConfig.frequency = Count(*doubles, "frequency", 0);
    config.doubleInterstitialConfig = doubleConfig;
  }
  if (const nlohmann::json* placements = reader.Raw("placements"); placements && placements->is_object()) {
    auto placementsReader = reader.Object("placements");
    for (const auto& [name, value] : placements->items()) {
      auto entry = placementsReader.ObjectOr(name);
      // A placement whose value yields no object gets no record and so follows the default
      // conditions; the remaining placements are still read. An empty object does make a record,
      // with show_every 1.
      if (!entry) continue;
      PerPlacementConfig placement;
      // Zero or less means never, so any integer is in range.
      placement.showEvery = entry->IntOr("show_every", 1);
      placement.ignoreMinimumDelay = entry->BoolOr("ignore_interval", false);
      placement.customMinimumDelay = OptionalSeconds(*entry, "custom_interval");
      placement.customRewardedMinimumDelay = OptionalSeconds(*entry, "custom_rewarded_interval");
      config.placementConfigs[name] = placement;
    }
  } else if (placements) {
    reader.Fail("placements", "must be an object of placement records; no placement has a record");
  }
  // Only this reader's list is copied, so problems in nested objects reach the caller through it,
  // under paths such as skip.first_sessions.
  for (const auto& error : reader.Errors()) errors.push_back(error);
  return config;
}

bool ParseObject(std::string_view text, std::string_view source, nlohmann::json& json, std::vector<std::string>& errors) {
  std::string error;
  if (!engine::TryParseJson(text, json, error, source)) {
    errors.push_back(error);
    return false;
  }
  // Valid JSON is not enough: "[1, 2]" parses but has no named fields to read, so it counts as a
  // failure and lets the caller fall back.
  if (!json.is_object()) {
    errors.push_back(std::string(source) + ": not a JSON object");
    return false;
  }
  return true;
}

}  // namespace

AdsConfig AdsConfig::FromJson(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors) {
  return Read(json, source, errors);
}

AdsConfig AdsConfig::Parse(std::string_view text, std::string_view source, std::vector<std::string>& errors) {
  nlohmann::json json;
  // Text that fails gives a config of defaults, which looks like an empty record; the error list
  // tells the two apart.
  if (!ParseObject(text, source, json, errors)) return {};
  return Read(json, source, errors);
}

AdsConfig AdsConfig::ParseWithFallback(std::string_view text, std::string_view fallbackText,
                                       std::vector<std::string>& errors) {
  nlohmann::json json;
  // The fallback replaces the text as a whole or not at all. A bad field inside a readable object
  // keeps its built-in default and does not take its value from the fallback.
  if (ParseObject(text, "remote ads_config", json, errors)) return Read(json, "remote ads_config", errors);
  if (ParseObject(fallbackText, "default ads_config", json, errors)) {
    // The message about the remote text is already in the list, so errors can be filled although a
    // usable config is returned.
    errors.push_back("remote ads_config: the default value is used");
    return Read(json, "default ads_config", errors);
  }
  errors.push_back("remote ads_config: the built-in defaults are used");
  return {};
}

void AdsConfig::ApplyOverrides(const AdsConfigOverrides& overrides) {
  // These values replace the record's outright, zeros included. The trigger count, the placement
  // records and the double interstitial settings keep what was read.
  defaultMinimumDelay = overrides.minimumInterval;
  // From here on the rewarded delay is set, so it no longer follows the interstitial one.
  defaultRewardedMinimumDelay = overrides.minimumRewardedInterval;
  defaultSkipConfig.firstSessionsCount = overrides.skipAfterSessions;
  defaultSkipConfig.secondsInApp = overrides.skipAfterSecondsInApp;
  defaultSkipConfig.secondsInSession = overrides.skipAfterSecondsInSession;
}

std::vector<Condition> AdsConfig::CreateShowInterstitialConditions(IAdsSessionValues& sessionValues,
                                                                   const Clock& unscaledNow) const {
  // The session-wide skip rule stands before the placement rules; a list that stops at the first
  // refusal then never reaches the cooldowns while the skip rule holds.
  return {std::make_shared<SkipAdCondition>(defaultSkipConfig, sessionValues),
          CreatePlacementConditions(sessionValues, unscaledNow)};
}

std::shared_ptr<PerPlacementConditions> AdsConfig::CreatePlacementConditions(IAdsSessionValues& sessionValues,
                                                                              const Clock& unscaledNow) const {
  auto conditions = std::make_shared<PerPlacementConditions>();
  for (const auto& [placement, record] : placementConfigs) {
    conditions->Set(placement, CreateConditionsForPlacement(sessionValues, unscaledNow, placement));
  }
  conditions->SetDefault(CreateConditionsForDefaultPlacement(sessionValues, unscaledNow));
  return conditions;
}

std::vector<Condition> AdsConfig::CreateConditionsForPlacement(IAdsSessionValues& sessionValues,
                                                               const Clock& unscaledNow,
                                                               const std::string& placement) const {
  // Throws std::out_of_range for a placement without a record, so call it only with keys of
  // placementConfigs.
  const PerPlacementConfig& record = placementConfigs.at(placement);
  std::vector<Condition> conditions{std::make_shared<ShowEveryAdCondition>(record.showEvery, sessionValues)};
  // Ignoring the delay drops both cooldowns, custom ones included, and leaves the show-every rule
  // alone.
  if (!record.ignoreMinimumDelay) {
    const float afterInterstitial = record.customMinimumDelay.value_or(defaultMinimumDelay);
    // The order is own rewarded delay, own general delay, default rewarded, default general. With
    // defaults of 40 and 20 and only custom_interval 30, the wait after a rewarded ad is 30, not
    // 20.
    const float afterRewarded = record.customRewardedMinimumDelay
                                    ? *record.customRewardedMinimumDelay
                                    : (record.customMinimumDelay ? *record.customMinimumDelay
                                                                 : defaultRewardedMinimumDelay.value_or(defaultMinimumDelay));
    conditions.push_back(std::make_shared<CooldownAdCondition>(
        CooldownAdConditionConfig{afterInterstitial, Ad::Interstitial, {}}, sessionValues, unscaledNow));
    conditions.push_back(std::make_shared<CooldownAdCondition>(CooldownAdConditionConfig{afterRewarded, Ad::Rewarded, {}},
                                                               sessionValues, unscaledNow));
  }
  return conditions;
}

std::vector<Condition> AdsConfig::CreateConditionsForDefaultPlacement(IAdsSessionValues& sessionValues,
                                                                      const Clock& unscaledNow) const {
  // Placements without a record have no show-every rule. With defaults of 40 and an unset rewarded
  // delay, both cooldowns are 40.
  return {std::make_shared<CooldownAdCondition>(CooldownAdConditionConfig{defaultMinimumDelay, Ad::Interstitial, {}},
                                                sessionValues, unscaledNow),
          std::make_shared<CooldownAdCondition>(
              CooldownAdConditionConfig{defaultRewardedMinimumDelay.value_or(defaultMinimumDelay), Ad::Rewarded, {}},
              sessionValues, unscaledNow)};
}

std::vector<Condition> AdsConfig::CreateShowDoubleInterstitialConditions(IAdsSessionValues& sessionValues) const {
  // The refusal needs a condition of its own, because an empty list would count as met and allow
  // double interstitials everywhere.
  if (!doubleInterstitialConfig || !doubleInterstitialConfig->enable) return {std::make_shared<StubAdCondition>(false)};
  return {std::make_shared<PlacementFilterCondition>(doubleInterstitialConfig->placements),
          std::make_shared<InterstitialsSinceLastDoubleCondition>(doubleInterstitialConfig->frequency, sessionValues)};
}

}  // namespace BW::Ads::Config
