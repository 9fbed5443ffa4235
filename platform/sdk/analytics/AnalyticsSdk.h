#pragma once
// Stand-ins of the analytics service and of the crash reporter's custom keys. Each call is checked
// against the service's collection limits and recorded in the event log, in call order; nothing
// leaves the machine. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/analytics/EventLog.h"

namespace sdk::analytics {

// One typed event parameter as the analytics service takes it.
struct Parameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

class AnalyticsSdk {
 public:
  explicit AnalyticsSdk(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
  void SetUserProperty(std::string_view name, std::string_view value);
  // The consent of the type analytics storage.
  void SetAnalyticsStorageConsent(bool granted);

  const std::shared_ptr<EventLog>& Log() const { return log_; }

 private:
  std::shared_ptr<EventLog> log_;
};

class CrashlyticsSdk {
 public:
  explicit CrashlyticsSdk(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

  void SetCustomKey(std::string_view key, std::string_view value);
  // The latest value of each key set in this run.
  const std::map<std::string, std::string, std::less<>>& CustomKeys() const { return keys_; }

 private:
  std::shared_ptr<EventLog> log_;
  std::map<std::string, std::string, std::less<>> keys_;
};

}  // namespace sdk::analytics
