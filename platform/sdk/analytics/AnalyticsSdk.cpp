/*
 * Turns each analytics or crash-reporter call into one EventRecord and appends it to the shared
 * log. Parameters become text with a type tag, and CollectionLimits then adds warnings without
 * altering or rejecting the data. The caller's strings are copied into the record, so string views
 * need to live only for the call.
 */
#include "sdk/analytics/AnalyticsSdk.h"

#include <type_traits>

#include "sdk/analytics/CollectionLimits.h"

namespace sdk::analytics {

namespace {

// Keeps the original type beside the text, so the limit check can tell a real string from a
// printed number.
RecordedValue ToRecorded(const Parameter& p) {
  return std::visit(
      [&](const auto& v) -> RecordedValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return {p.name, ValueType::Text, v};
        else if constexpr (std::is_same_v<T, std::int64_t>) return {p.name, ValueType::Long, std::to_string(v)};
        else return {p.name, ValueType::Double, InvariantDouble(v)};
      },
      p.value);
}

}  // namespace

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  EventRecord r{.backend = "analytics", .kind = "event", .name = std::string(name)};
  for (const Parameter& p : parameters) r.params.push_back(ToRecorded(p));
  r.warnings = CollectionLimits::CheckEvent(name, r.params);
  log_->Append(std::move(r));
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
  EventRecord r{.backend = "analytics", .kind = "user_property", .name = std::string(name)};
  r.params.push_back({"value", ValueType::Text, std::string(value)});
  r.warnings = CollectionLimits::CheckUserProperty(name, value);
  log_->Append(std::move(r));
}

// Consent is recorded with no limit check, so its warnings stay empty.
void AnalyticsSdk::SetAnalyticsStorageConsent(bool granted) {
  EventRecord r{.backend = "analytics", .kind = "consent", .name = "analytics_storage"};
  r.params.push_back({"value", ValueType::Text, granted ? "granted" : "denied"});
  log_->Append(std::move(r));
}

void CrashlyticsSdk::SetCustomKey(std::string_view key, std::string_view value) {
  // Stored before the check so that keys_.size() includes this key. Setting a known key again
  // replaces its value and leaves the count unchanged.
  keys_.insert_or_assign(std::string(key), std::string(value));
  EventRecord r{.backend = "crashlytics", .kind = "custom_key", .name = std::string(key)};
  r.params.push_back({"value", ValueType::Text, std::string(value)});
  r.warnings = CollectionLimits::CheckCustomKey(key, value, keys_.size());
  log_->Append(std::move(r));
}

}  // namespace sdk::analytics
