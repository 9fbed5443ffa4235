/*
 * Reads ads settings from remote values and replaces unusable ones with a fallback, so the caller
 * gets a complete record whatever was sent. ReadAdsConfig parses the main record first and then
 * lays the separately keyed overrides on top. Problems are appended to the caller's list, and each
 * reader logs only those it added itself.
 */
#include "ads/AdsRemoteSettings.h"

#include <cmath>

#include "ads/AdsDebug.h"

namespace BW::Ads {

namespace {

float Seconds(Remote::IRemoteConfigProvider& remote, std::string_view key, float fallback,
              std::vector<std::string>& errors) {
  const float value = remote.GetFloat(key);
  // NaN and infinity fail the first test and negative numbers the second; 0 is accepted.
  if (std::isfinite(value) && value >= 0) return value;
  errors.push_back("remote " + std::string(key) + " = " + Tools::InvariantNumber(value) +
                   " is not a number of seconds, 0 or more; " + Tools::InvariantNumber(fallback) + " stands");
  return fallback;
}

// Starts at the list's size when the caller began, so problems left by earlier readers are not
// logged again.
void LogAll(const std::vector<std::string>& errors, std::size_t from) {
  for (std::size_t i = from; i < errors.size(); ++i) Tools::AdsDebug::LogError(errors[i]);
}

}  // namespace

Config::AdsConfigOverrides AdsRemoteSettings::ReadOverrides(Remote::IRemoteConfigProvider& remote,
                                                             const Config::AdsConfig& config,
                                                             std::vector<std::string>& errors) {
  const std::size_t from = errors.size();
  Config::AdsConfigOverrides overrides;
  overrides.minimumInterval = Seconds(remote, "ads_minimum_interval", config.defaultMinimumDelay, errors);
  // Must follow the plain interval: when the config has no rewarded delay, the value just read
  // stands in as the fallback. With an interval of 30, no rewarded default and a remote rewarded
  // value of -1, the result is 30.
  overrides.minimumRewardedInterval = Seconds(remote, "ads_minimum_rewarded_interval",
                                              config.defaultRewardedMinimumDelay.value_or(overrides.minimumInterval), errors);
  overrides.skipAfterSessions = remote.GetInt("ads_skip_after_sessions");
  if (overrides.skipAfterSessions < 0) {
    errors.push_back("remote ads_skip_after_sessions = " + std::to_string(overrides.skipAfterSessions) +
                     " is below 0; " + std::to_string(config.defaultSkipConfig.firstSessionsCount) + " stands");
    overrides.skipAfterSessions = config.defaultSkipConfig.firstSessionsCount;
  }
  overrides.skipAfterSecondsInApp =
      Seconds(remote, "ads_skip_after_seconds_in_app", config.defaultSkipConfig.secondsInApp, errors);
  overrides.skipAfterSecondsInSession =
      Seconds(remote, "ads_skip_after_seconds_in_session", config.defaultSkipConfig.secondsInSession, errors);
  LogAll(errors, from);
  return overrides;
}

Config::AdsConfig AdsRemoteSettings::ReadAdsConfig(Remote::IRemoteConfigProvider& remote,
                                                   std::string_view defaultAdsConfig, std::vector<std::string>& errors) {
  const std::size_t from = errors.size();
  auto config = Config::AdsConfig::ParseWithFallback(remote.GetString("ads_config"), defaultAdsConfig, errors);
  // Logged before ReadOverrides runs, since that logs its own additions; one call after both would
  // repeat them.
  LogAll(errors, from);
  // The parsed config supplies the fallbacks for the overrides, so it has to be complete before
  // they are read.
  config.ApplyOverrides(ReadOverrides(remote, config, errors));
  return config;
}

AdsRetrySettings AdsRemoteSettings::ReadRetrySettings(Remote::IRemoteConfigProvider& remote,
                                                      std::vector<std::string>& errors) {
  const std::size_t from = errors.size();
  AdsRetrySettings settings;
  settings.overrideAutoRetry = remote.GetBool("ads_loading_auto_retry");
  const float minDelay = remote.GetFloat("ads_loading_min_delay");
  const float maxDelay = remote.GetFloat("ads_loading_max_delay");
  // The two delays are judged as a pair. Equal ones such as 5 and 5 pass, 0 and 0 fail because the
  // maximum must be above 0, and 10 and 5 fail because the order is wrong.
  const bool inRange = std::isfinite(minDelay) && std::isfinite(maxDelay) && minDelay >= 0 && minDelay <= maxDelay &&
                       maxDelay > 0 && maxDelay <= kMaxRetryDelay;
  if (inRange) {
    settings.minDelay = minDelay;
    settings.maxDelay = maxDelay;
  } else {
    // Neither delay is taken over, even if one is fine by itself, so both keep the values the
    // settings start with. The auto-retry flag read above still applies.
    errors.push_back("remote ads_loading_min_delay = " + Tools::InvariantNumber(minDelay) +
                     " and ads_loading_max_delay = " + Tools::InvariantNumber(maxDelay) +
                     " are not a range of seconds within 0.." + Tools::InvariantNumber(kMaxRetryDelay) +
                     "; 2..64 stands");
  }
  LogAll(errors, from);
  return settings;
}

}  // namespace BW::Ads
