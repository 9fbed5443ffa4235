#pragma once
// The ads library's log: every line of subsystems 8 and 9 goes to the "ads" category.

#include <exception>
#include <string>
#include <string_view>

namespace BW::Ads::Tools {

class AdsDebug {
 public:
  AdsDebug() = delete;
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& error);
  // Lookups that fall back to a default pass it through here; it neither logs nor throws.
  template <class T>
  static T SoftFail(T value) {
    return value;
  }
};

// Appends to an optional diagnostic report; with no report nothing is written.
inline void AppendReport(std::string* report, const std::string& text) {
  if (report) *report += text;
}

// "True" or "False", as the log lines write a flag.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// Ordinal comparison ignoring letter case, as ids, names and settings are compared.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A number as the invariant culture writes it by default: the shortest text that reads back the
// same value, a point as the decimal mark, no grouping ("12.3", "0.012", "45").
std::string InvariantNumber(double value);

}  // namespace BW::Ads::Tools
