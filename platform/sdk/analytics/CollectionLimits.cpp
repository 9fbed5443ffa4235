/*
 * Compares names, values and counts with fixed limits and returns one readable warning for each
 * limit broken. The three public checks hold no state and work on what the caller passes in; an
 * empty result means nothing was broken. Events, parameters and user properties share CheckName
 * for length, form and prefix, and events and user properties are also looked up in their own
 * reserved list. A check never stops at the first problem.
 */
#include "sdk/analytics/CollectionLimits.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace sdk::analytics {

namespace {

constexpr std::array<std::string_view, 3> kReservedPrefixes = {"firebase_", "google_", "ga_"};

// Matched whole and case-sensitively: "error" is reserved, while "error_shown" is not.
constexpr std::array<std::string_view, 31> kReservedEventNames = {
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_background",
    "app_clear_data", "app_exception", "app_remove", "app_store_refund", "app_store_subscription_cancel",
    "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade",
    "dynamic_link_app_open", "dynamic_link_app_update", "dynamic_link_first_open", "error", "first_open",
    "first_visit", "in_app_purchase", "notification_dismiss", "notification_foreground", "notification_open",
    "notification_receive", "os_update", "session_start", "session_start_with_rollout", "user_engagement"};

constexpr std::array<std::string_view, 5> kReservedUserProperties = {
    "first_open_after_install", "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id"};

// Names are a letter, then letters, digits and underscores.
bool WellFormedName(std::string_view name) {
  // The cast matters because the cctype functions are undefined for negative values, which a plain
  // char can hold for bytes outside ASCII. The empty test must come first, since front() needs at
  // least one character.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Appends to out and runs all three tests independently, so one name can earn several warnings.
// "ga_level-1" gets two, for the hyphen and for the prefix "ga_". An empty name gets one, for its
// form.
void CheckName(std::string_view what, std::string_view name, std::size_t maxLength, std::vector<std::string>& out) {
  // The limit itself is allowed. For user properties, limited to 24, "favourite_character_class"
  // has 25 characters and is reported.
  if (name.size() > maxLength) {
    out.push_back(std::string(what) + " " + Quoted(name) + " is " + std::to_string(name.size()) +
                  " characters long, more than " + std::to_string(maxLength));
  }
  if (!WellFormedName(name)) {
    out.push_back(std::string(what) + " " + Quoted(name) +
                  " must start with a letter and hold only letters, digits and underscores");
  }
  for (std::string_view prefix : kReservedPrefixes) {
    // substr shortens itself when the name is shorter than the prefix, so short names simply
    // compare unequal. No prefix in the list begins another, so at most one matches.
    if (name.substr(0, prefix.size()) == prefix) {
      out.push_back(std::string(what) + " " + Quoted(name) + " uses the reserved prefix " + Quoted(prefix));
    }
  }
}

// The template takes the array size from the argument, so both reserved lists can use it.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> CollectionLimits::CheckEvent(std::string_view name, const std::vector<RecordedValue>& params) {
  std::vector<std::string> out;
  CheckName("event name", name, kMaxEventNameLength, out);
  if (Contains(kReservedEventNames, name)) out.push_back("event name " + Quoted(name) + " is reserved");
  if (params.size() > kMaxParameterCount) {
    out.push_back("event " + Quoted(name) + " has " + std::to_string(params.size()) + " parameters, more than " +
                  std::to_string(kMaxParameterCount));
  }
  // Parameters past the count limit are still checked one by one, so their own problems show up
  // too.
  for (const RecordedValue& p : params) {
    CheckName("parameter name", p.name, kMaxParameterNameLength, out);
    // Only text values have a length limit; numbers were turned into text for the log and are
    // skipped by their type.
    if (p.type == ValueType::Text && p.value.size() > kMaxParameterValueLength) {
      out.push_back("parameter " + Quoted(p.name) + " value is " + std::to_string(p.value.size()) +
                    " characters long, more than " + std::to_string(kMaxParameterValueLength));
    }
  }
  return out;
}

std::vector<std::string> CollectionLimits::CheckUserProperty(std::string_view name, std::string_view value) {
  std::vector<std::string> out;
  CheckName("user property", name, kMaxUserPropertyNameLength, out);
  if (Contains(kReservedUserProperties, name)) out.push_back("user property " + Quoted(name) + " is reserved");
  if (value.size() > kMaxUserPropertyValueLength) {
    out.push_back("user property " + Quoted(name) + " value is " + std::to_string(value.size()) +
                  " characters long, more than " + std::to_string(kMaxUserPropertyValueLength));
  }
  return out;
}

// Checks the count and the value only; the key's own form and length are not tested.
std::vector<std::string> CollectionLimits::CheckCustomKey(std::string_view key, std::string_view value,
                                                          std::size_t keyCount) {
  std::vector<std::string> out;
  // The count includes this key, so the 64th passes and the 65th warns. With 65 keys stored,
  // setting any of them again warns as well.
  if (keyCount > kMaxCustomKeyCount) {
    out.push_back("custom key " + Quoted(key) + " is key number " + std::to_string(keyCount) + ", more than " +
                  std::to_string(kMaxCustomKeyCount));
  }
  if (value.size() > kMaxCustomKeyValueLength) {
    out.push_back("custom key " + Quoted(key) + " value is " + std::to_string(value.size()) +
                  " bytes long, more than " + std::to_string(kMaxCustomKeyValueLength));
  }
  return out;
}

}  // namespace sdk::analytics
