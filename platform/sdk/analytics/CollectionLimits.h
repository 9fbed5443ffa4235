#pragma once
// The documented collection limits of the analytics and crash-reporter services, checked on every
// call the stand-ins record. A broken limit never changes what is recorded: the real service would
// drop or cut the value, so the stand-in keeps it whole and says which limit it breaks.

#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/EventLog.h"

namespace sdk::analytics {

struct CollectionLimits {
  static constexpr std::size_t kMaxEventNameLength = 40;
  static constexpr std::size_t kMaxParameterCount = 25;
  static constexpr std::size_t kMaxParameterNameLength = 40;
  static constexpr std::size_t kMaxParameterValueLength = 100;
  static constexpr std::size_t kMaxUserPropertyNameLength = 24;
  static constexpr std::size_t kMaxUserPropertyValueLength = 36;
  static constexpr std::size_t kMaxCustomKeyCount = 64;
  static constexpr std::size_t kMaxCustomKeyValueLength = 1024;

  // Warnings for one event with its parameters.
  static std::vector<std::string> CheckEvent(std::string_view name, const std::vector<RecordedValue>& params);
  static std::vector<std::string> CheckUserProperty(std::string_view name, std::string_view value);
  // keyCount: the distinct keys set so far, this one included.
  static std::vector<std::string> CheckCustomKey(std::string_view key, std::string_view value, std::size_t keyCount);
};

}  // namespace sdk::analytics
