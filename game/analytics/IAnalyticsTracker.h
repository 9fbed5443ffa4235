#pragma once
// The event builder side of the analytics tracker: a caller names the event, adds parameters and
// tracks it.

#include <cstdint>
#include <memory>
#include <string>

namespace BW::Analytics {

// An event's name and its attribution token; made by the caller.
struct AnalyticEvent {
  std::string Name;
  std::string AdjustToken;
};

class IAnalyticsEventBuilder {
 public:
  virtual ~IAnalyticsEventBuilder() = default;
  virtual IAnalyticsEventBuilder& Add(const std::string& name, std::int32_t value) = 0;
  virtual void Track() = 0;
};

class IAnalyticsTracker {
 public:
  virtual ~IAnalyticsTracker() = default;
  virtual std::unique_ptr<IAnalyticsEventBuilder> NewEvent(const AnalyticEvent& event) = 0;
};

}  // namespace BW::Analytics
