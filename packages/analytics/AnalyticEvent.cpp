/*
 * Turns event names, tokens, flags and parameter values into the text that backends and logs
 * receive. An event keeps its name and token as configured and trims them on each read. A
 * parameter gets its text at construction, beside its typed value, so a backend that takes text
 * needs no switch on the type.
 */
#include "analytics/AnalyticEvent.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "sdk/analytics/EventLog.h"

namespace BW::Analytics {

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  // Empty or all-white-space text ends here, so below both searches find a character: "  a b "
  // gives first 2, last 4 and a length of 3.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\v\f");
  return std::string(text.substr(first, last - first + 1));
}

const char* TypeName(ParameterType type) {
  switch (type) {
    case ParameterType::String: return "String";
    case ParameterType::Long: return "Long";
    case ParameterType::Double: return "Double";
  }
  // Reached for a value outside the enumerators, which is then named like a text parameter.
  return "String";
}

}  // namespace

std::string DebugString(AffectedAnalytics flags) {
  if (flags == AffectedAnalytics::Nothing) return "Nothing";
  // Tested before the loop, as -1 has all bits set and would otherwise list all five names.
  if (flags == AffectedAnalytics::Everything) return "Everything";
  constexpr std::array<std::pair<AffectedAnalytics, const char*>, 5> names = {{
      {AffectedAnalytics::Firebase, "Firebase"},
      {AffectedAnalytics::Adjust, "Adjust"},
      {AffectedAnalytics::AppMetrica, "AppMetrica"},
      {AffectedAnalytics::ByteBrew, "ByteBrew"},
      {AffectedAnalytics::Fifth, "Fifth"},
  }};
  std::string out;
  // Table order decides the output order: 4 | 16 is 20 and gives "AppMetrica, Fifth". Bits outside
  // the table add nothing.
  for (const auto& [flag, name] : names) {
    if (!Includes(flags, flag)) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

AnalyticEvent::AnalyticEvent(AffectedAnalytics flags, std::string name, std::string_view adjustToken)
    : affectedAnalytics_(flags), eventName_(std::move(name)) {
  if (!adjustToken.empty()) adjustToken_ = std::string(adjustToken);
}

std::string AnalyticEvent::EventName() const { return Trim(eventName_); }

std::string AnalyticEvent::GetAdjustToken() const { return adjustToken_ ? Trim(*adjustToken_) : std::string(); }

std::string AnalyticEvent::ToString() const {
  // The name is shown untrimmed, so stray white space from the configuration stays visible.
  return "event=" + eventName_ + ", token=" + (adjustToken_ ? sdk::analytics::MaskToken(*adjustToken_) : "null") +
         ", target=" + DebugString(affectedAnalytics_);
}

std::string DoubleParameterText(double value) { return sdk::analytics::InvariantDouble(value); }

AnalyticParameter::AnalyticParameter(std::string name, std::string text)
    : Type(ParameterType::String), Name(std::move(name)), StringValue(std::move(text)) {}

AnalyticParameter::AnalyticParameter(std::string name, std::int64_t value)
    : Type(ParameterType::Long), Name(std::move(name)), StringValue(std::to_string(value)), LongValue(value) {}

AnalyticParameter::AnalyticParameter(std::string name, double value)
    : Type(ParameterType::Double), Name(std::move(name)), StringValue(DoubleParameterText(value)), DoubleValue(value) {}

std::string AnalyticParameter::ToString() const {
  return fmt::format("param={0}, value={1} [({2})]", Name, StringValue, TypeName(Type));
}

}  // namespace BW::Analytics
