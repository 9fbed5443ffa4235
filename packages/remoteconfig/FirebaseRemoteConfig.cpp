/*
 * Sets up the remote-config SDK, fetches and activates its values, and serves them as typed or
 * JSON reads. Start-up runs settings, defaults and the first fetch in that order, and each
 * successful step that may alter values passes through OnRemoteConfigChanged, which raises the
 * signal. Reads ask the SDK first and fall back on the wrapper's own copy of the defaults when a
 * remote value does not fit. The set of reported keys, shared by all reads, limits repeated
 * warnings until the next change.
 */
#include "remoteconfig/FirebaseRemoteConfig.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::RemoteConfig::Firebase {

using sdk::remoteconfig::ConfigValue;
using sdk::remoteconfig::ValueSource;
using Utilities::DevLog;

namespace {

// A bounded quote of an outside text for a message.
std::string Quoted(const std::string& text) {
  constexpr std::size_t kShown = 60;
  return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

std::optional<std::int32_t> ReadInt(const ConfigValue& value) {
  const auto wide = value.TryLong();
  // The range is checked before narrowing, so 2147483648 gives nullopt instead of wrapping to a
  // negative number.
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() || *wide > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*wide);
}

std::optional<float> ReadFloat(const ConfigValue& value) {
  const auto wide = value.TryDouble();
  // A double such as 1e39 is finite but beyond float, and is refused here rather than converted.
  if (!wide || std::fabs(*wide) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*wide);
}

bool ParseJsonText(const std::string& text, const JsonParse& parse, std::string& error) {
  nlohmann::json json;
  if (engine::ParseJsonText(text, json, error) != engine::JsonParseFailure::None) {
    // Only a syntax failure gets this prefix; when the text is valid JSON, the reason comes from
    // the parse callback.
    error = "not valid JSON: " + error;
    return false;
  }
  return parse(json, error);
}

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(std::shared_ptr<sdk::remoteconfig::RemoteConfig> config)
    : config_(std::move(config)) {}

engine::Task<> FirebaseRemoteConfig::InitializeAndWaitConfigFetching(sdk::remoteconfig::ConfigSettings configSettings,
                                                                     Defaults defaults, double fetchTimeoutSeconds) {
  co_await SetupConfigSettings(configSettings);
  co_await SetupDefaults(std::move(defaults));
  // Must be set before the fetch below, because FetchRemotes returns at once without it.
  isInitialized_ = true;
  engine::CancellationTokenSource timeout;
  timeout.CancelAfter(fetchTimeoutSeconds, engine::Clock::Scaled);
  // Past the time-out only the wait ends; the fetch runs on and FetchRemotes handles its end.
  auto wait = engine::SuppressCancellationThrow(engine::AttachExternalCancellation(FetchRemotes(), timeout.Token()));
  co_await wait;
  timeout.Dispose();
}

engine::Task<> FirebaseRemoteConfig::FetchRemotes() {
  if (!isInitialized_) {
    DevLog::Warn(LogCategory, "Fetch remotes before initialization is disabled");
    co_return;
  }
  // Taken before the wait and kept in the coroutine itself, so it can be tested afterwards without
  // touching the wrapper. For the same reason FetchAndActivate must use no members after its own
  // wait.
  const std::weak_ptr<bool> alive = alive_;
  const bool fetched = co_await FetchAndActivate();
  // A late answer may come after the wrapper has gone.
  if (fetched && !alive.expired()) OnRemoteConfigChanged();
}

engine::Task<> FirebaseRemoteConfig::SetupDefaults(Defaults defaults) {
  // The copy is kept because the SDK gives back only the current value: once a remote one is
  // active, the fallback has to come from here.
  defaults_ = defaults;
  co_await config_->SetDefaults(std::move(defaults));
  OnRemoteConfigChanged();
}

engine::Task<> FirebaseRemoteConfig::SetupConfigSettings(sdk::remoteconfig::ConfigSettings configSettings) {
  return config_->SetConfigSettings(configSettings);
}

engine::Task<bool> FirebaseRemoteConfig::FetchAndActivate() {
  std::string failure;
  auto fetch = config_->FetchAndActivate();
  try {
    co_await fetch;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure.empty()) co_return true;
  DevLog::Warn(LogCategory, fmt::format("Exception during fetching or activating. {}", failure));
  co_return false;
}

void FirebaseRemoteConfig::OnRemoteConfigChanged() {
  // Cleared before the signal is raised, so a handler that reads a broken value can report it
  // afresh.
  reported_.clear();
  DevLog::Info(LogCategory, "Config changed." + Helper::AsConfigContentLogString(config_->GetAll()));
  RemoteConfigChanged.Raise();
}

void FirebaseRemoteConfig::ReportOnce(std::string_view key, const std::string& message) const {
  // The key alone decides: a second, different message for the same key is dropped as well.
  if (!reported_.emplace(key).second) return;
  engine::LogWarning(message);
}

// The reader returns an optional, and an empty one means the text is not of the wanted kind. For
// an int, a remote "abc" with the default "5" returns 5 and one warning; with no default, or a
// default of "x", it returns 0.
template <class T, class Read>
T FirebaseRemoteConfig::ReadTyped(std::string_view key, std::string_view kind, Read read) const {
  const ConfigValue value = config_->GetValue(key);
  if (auto typed = read(value)) return *typed;
  // Anything not remote has no further fallback, so a misfit here reads as zero.
  if (value.source != ValueSource::Remote) {
    ReportOnce(key, fmt::format("The defaults file's value of '{}' is {}, not {}; it reads as zero", key,
                                Quoted(value.text), kind));
    return T{};
  }
  std::string message = fmt::format("Remote value '{}' is {}, not {}", key, Quoted(value.text), kind);
  T fallback{};
  const auto defaultText = defaults_.find(key);
  if (defaultText == defaults_.end()) {
    message += "; it has no default, so it reads as zero";
  } else if (auto typed = read(ConfigValue{defaultText->second, ValueSource::Default})) {
    fallback = *typed;
    message += "; using the default " + defaultText->second;
  } else {
    message += fmt::format("; the default {} is not either, so it reads as zero", Quoted(defaultText->second));
  }
  ReportOnce(key, message);
  return fallback;
}

std::int32_t FirebaseRemoteConfig::GetInt(const RemoteConfigKeyInt& key) const {
  return ReadTyped<std::int32_t>(key.RawValue, "a 32-bit integer", ReadInt);
}

std::int64_t FirebaseRemoteConfig::GetLong(const RemoteConfigKeyLong& key) const {
  return ReadTyped<std::int64_t>(key.RawValue, "a 64-bit integer", [](const ConfigValue& v) { return v.TryLong(); });
}

bool FirebaseRemoteConfig::GetBool(const RemoteConfigKeyBool& key) const {
  return ReadTyped<bool>(key.RawValue, "true or false", [](const ConfigValue& v) { return v.TryBool(); });
}

float FirebaseRemoteConfig::GetFloat(const RemoteConfigKeyFloat& key) const {
  return ReadTyped<float>(key.RawValue, "a number in float range", ReadFloat);
}

double FirebaseRemoteConfig::GetDouble(const RemoteConfigKeyDouble& key) const {
  return ReadTyped<double>(key.RawValue, "a number", [](const ConfigValue& v) { return v.TryDouble(); });
}

std::string FirebaseRemoteConfig::GetString(const RemoteConfigKeyString& key) const {
  // Any value can be read as text, so there is no misfit to report and no fallback.
  return config_->GetValue(key.RawValue).text;
}

bool FirebaseRemoteConfig::GetJsonValue(std::string_view key, const JsonParse& parse) const {
  const ConfigValue value = config_->GetValue(key);
  std::string remoteError;
  if (value.source == ValueSource::Remote) {
    // The parse callback may run a second time on the default after failing here, so it must cope
    // with whatever its first run left behind.
    if (ParseJsonText(value.text, parse, remoteError)) return true;
    DevLog::Warn(LogCategory, fmt::format("Remote value '{}' cannot be read: {}", key, remoteError));
  }
  std::string defaultError;
  // For a value that is not remote, its text is ignored and the wrapper's copy of the defaults is
  // parsed instead.
  const bool readDefault = ReadDefault(key, parse, defaultError);
  if (value.source == ValueSource::Remote) {
    ReportOnce(key, readDefault ? fmt::format("Remote value '{}' cannot be read ({}); using the defaults file's value", key,
                                              remoteError)
                                : fmt::format("Remote value '{}' cannot be read ({}), nor its default ({})", key,
                                              remoteError, defaultError));
  } else if (!readDefault) {
    ReportOnce(key, fmt::format("The defaults file's value of '{}' cannot be read: {}", key, defaultError));
  }
  return readDefault;
}

bool FirebaseRemoteConfig::GetDefaultValue(std::string_view key, const JsonParse& parse) const {
  // The reason is dropped: the caller sees only false, and nothing is logged here.
  std::string error;
  return ReadDefault(key, parse, error);
}

bool FirebaseRemoteConfig::ReadDefault(std::string_view key, const JsonParse& parse, std::string& error) const {
  const auto it = defaults_.find(key);
  if (it == defaults_.end()) {
    // A missing key is a failure with its own reason, which GetJsonValue puts into its warning.
    error = "the defaults file has no such key";
    return false;
  }
  return ParseJsonText(it->second, parse, error);
}

}  // namespace BW::RemoteConfig::Firebase
