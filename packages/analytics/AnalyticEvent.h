#pragma once
// The analytics vocabulary: which backends an event goes to, the event itself (name and attribution
// token) and its typed parameters. Events are plain values, fixed once made.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BW::Analytics {

// The backends of an event. Only Firebase and Adjust have a tracker; the others may be set in data
// and reach nobody.
enum class AffectedAnalytics : std::int32_t {
  Nothing = 0,
  Firebase = 1,
  Adjust = 2,
  AppMetrica = 4,
  ByteBrew = 8,
  Fifth = 16,
  Everything = -1,
};

constexpr AffectedAnalytics operator|(AffectedAnalytics a, AffectedAnalytics b) {
  return static_cast<AffectedAnalytics>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// Any common bit.
constexpr bool Includes(AffectedAnalytics flags, AffectedAnalytics target) {
  return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(target)) != 0;
}
constexpr bool IncludesFirebase(AffectedAnalytics flags) { return Includes(flags, AffectedAnalytics::Firebase); }
constexpr bool IncludesAdjust(AffectedAnalytics flags) { return Includes(flags, AffectedAnalytics::Adjust); }
// "Nothing", "Everything", or the set flags' names joined by ", ".
std::string DebugString(AffectedAnalytics flags);

class AnalyticEvent {
 public:
  AnalyticEvent() = default;
  // An empty token is no token.
  AnalyticEvent(AffectedAnalytics flags, std::string name, std::string_view adjustToken = {});

  AffectedAnalytics Affected() const { return affectedAnalytics_; }
  // The configured name without surrounding white space.
  std::string EventName() const;
  // The token without surrounding white space; empty when there is none.
  std::string GetAdjustToken() const;
  bool HasAdjustToken() const { return adjustToken_.has_value(); }
  // "event=<name>, token=<token or null>, target=<flags>", the token masked.
  std::string ToString() const;

 private:
  AffectedAnalytics affectedAnalytics_ = AffectedAnalytics::Nothing;
  std::string eventName_;
  std::optional<std::string> adjustToken_;
};

enum class ParameterType : std::int32_t { String = 0, Long = 1, Double = 2 };

struct AnalyticParameter {
  ParameterType Type = ParameterType::String;
  std::string Name;
  // Always filled; numbers as their text.
  std::string StringValue;
  std::int64_t LongValue = 0;
  double DoubleValue = 0;

  AnalyticParameter() = default;
  AnalyticParameter(std::string name, std::string text);
  AnalyticParameter(std::string name, std::int64_t value);
  AnalyticParameter(std::string name, std::int32_t value) : AnalyticParameter(std::move(name), std::int64_t{value}) {}
  AnalyticParameter(std::string name, double value);

  // "param=<name>, value=<text> [(<type>)]".
  std::string ToString() const;
  bool operator==(const AnalyticParameter&) const = default;
};

// The text a double parameter carries: the same on every device, a dot before the decimals.
std::string DoubleParameterText(double value);

}  // namespace BW::Analytics
