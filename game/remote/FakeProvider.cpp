/*
 * Answers reads by key from a list of text parameters while that list is enabled, and passes the
 * other reads to a wrapped provider. A getter asks CanOverride first and then turns the text from
 * Override into its own type. Numbers go through OverrideOr and ParseNumber, which leave text of
 * the wrong kind to the wrapped provider. The wrapped provider's Updated is raised again as this
 * object's own, so a listener needs to know only the overlay.
 */
#include "remote/FakeProvider.h"

#include <charconv>
#include <cmath>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::Remote {

namespace {

// The whole text has to be the number. "9" gives 9, but "9 " and "2.5" read as an integer stop
// before the end and give nullopt, as do empty and out-of-range texts.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, code] = std::from_chars(text.data(), end, value);
  if (code != std::errc() || stop != end) return std::nullopt;
  // from_chars accepts "inf" and "nan" for floating types, so those are turned away here.
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace

FakeProvider::FakeProvider(std::shared_ptr<IRemoteConfigProvider> provider, FakeRemoteValues values)
    : provider_(std::move(provider)), values_(std::move(values)) {
  forwarded_ = provider_->Updated.Connect([this] { Updated.Raise(); });
}

engine::Task<> FakeProvider::Initialize() {
  std::string lines;
  // The list is logged even when Enabled is false.
  for (const auto& parameter : values_.Parameters) lines += (lines.empty() ? "" : "\n") + parameter.Key + ": " + parameter.Value;
  Utilities::DevLog::Info(Utilities::LogCategory::RemoteConfig, "Fake parameters:\n" + lines + "\n");
  return provider_->Initialize();
}

bool FakeProvider::IsTrueText(std::string_view text) {
  // Static, so the pattern is compiled on the first call only.
  static const std::regex pattern("^(1|true|t|yes|y|on)$", std::regex::icase);
  return std::regex_match(text.begin(), text.end(), pattern);
}

bool FakeProvider::CanOverride(std::string_view key) const {
  if (!values_.Enabled) return false;
  for (const auto& parameter : values_.Parameters)
    if (parameter.Key == key) return true;
  return false;
}

// Does not look at Enabled, so callers ask CanOverride first. When a key is listed twice, the
// first entry wins. The reference points into values_ or to a static string, so it outlives the
// call.
const std::string& FakeProvider::Override(std::string_view key) const {
  for (const auto& parameter : values_.Parameters)
    if (parameter.Key == key) return parameter.Value;
  static const std::string none;
  return none;
}

template <class T, class Read>
T FakeProvider::OverrideOr(std::string_view key, std::string_view kind, Read read,
                           T (IRemoteConfigProvider::*wrapped)(std::string_view)) {
  if (CanOverride(key)) {
    if (auto value = read(Override(key))) return *value;
    engine::LogWarning("Fake remote value '" + std::string(key) + "' is \"" + Override(key) + "\", not " +
                       std::string(kind) + "; the remote value stands");
  }
  // A call through a pointer to a virtual member still reaches the wrapped object's own override.
  return ((*provider_).*wrapped)(key);
}

bool FakeProvider::GetBool(std::string_view key) {
  // Unlike the numbers, text outside the true list is not reported: "maybe" simply reads as false.
  return CanOverride(key) ? IsTrueText(Override(key)) : provider_->GetBool(key);
}

std::int32_t FakeProvider::GetInt(std::string_view key) {
  return OverrideOr<std::int32_t>(key, "a 32-bit integer", ParseNumber<std::int32_t>, &IRemoteConfigProvider::GetInt);
}

std::int64_t FakeProvider::GetLong(std::string_view key) {
  return OverrideOr<std::int64_t>(key, "a 64-bit integer", ParseNumber<std::int64_t>, &IRemoteConfigProvider::GetLong);
}

float FakeProvider::GetFloat(std::string_view key) {
  return OverrideOr<float>(key, "a number", ParseNumber<float>, &IRemoteConfigProvider::GetFloat);
}

std::string FakeProvider::GetString(std::string_view key) {
  return CanOverride(key) ? Override(key) : provider_->GetString(key);
}

bool FakeProvider::ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse) {
  if (!CanOverride(key)) return provider_->ReadJson(key, parse);
  nlohmann::json json;
  std::string error;
  // `parse` can run a second time, on the wrapped provider's value, so it must leave its target
  // alone when it fails.
  if (engine::ParseJsonText(Override(key), json, error) == engine::JsonParseFailure::None && parse(json, error)) return true;
  engine::LogWarning("Fake remote value '" + std::string(key) + "' cannot be read: " + error + "; the remote value stands");
  return provider_->ReadJson(key, parse);
}

}  // namespace BW::Remote
