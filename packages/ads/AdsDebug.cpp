/*
 * Forwards the ads library's messages and exceptions to DevLog under one category, and defines two
 * text helpers for comparing and printing values.
 */
#include "ads/AdsDebug.h"

#include <cctype>
#include <charconv>

#include "utilities/logging/DevLog.h"

namespace BW::Ads::Tools {

using Utilities::DevLog;
using Utilities::LogCategory;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string InvariantNumber(double value) {
  char buffer[64];
  // to_chars ignores the locale and writes no terminator, so the string is cut at end.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

void AdsDebug::Log(std::string_view message) { DevLog::Info(LogCategory::Ads, message); }
void AdsDebug::LogWarning(std::string_view message) { DevLog::Warn(LogCategory::Ads, message); }
void AdsDebug::LogError(std::string_view message) { DevLog::Error(LogCategory::Ads, message); }
void AdsDebug::LogException(const std::exception& error) { DevLog::LogException(LogCategory::Ads, error); }

}  // namespace BW::Ads::Tools
