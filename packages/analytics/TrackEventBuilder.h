#pragma once
// The event being assembled: its event and its parameters in the order they are added, handed to
// the tracker by Track. The standard tracker owns one builder that every sender shares, so a caller
// finishes with Track before anything else starts an event. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analytics/AnalyticEvent.h"

namespace BW::Analytics {

class IAnalyticsEventBaseTracker;

class TrackEventBuilder {
 public:
  TrackEventBuilder(std::size_t capacity, IAnalyticsEventBaseTracker& tracker);

  TrackEventBuilder& SetEvent(AnalyticEvent event);
  // A null text adds nothing; an empty one is added.
  TrackEventBuilder& Add(std::string name, const std::optional<std::string>& text);
  TrackEventBuilder& Add(std::string name, const char* text);
  TrackEventBuilder& Add(std::string name, std::int64_t value);
  TrackEventBuilder& Add(std::string name, std::int32_t value) { return Add(std::move(name), std::int64_t{value}); }
  TrackEventBuilder& Add(std::string name, double value);
  TrackEventBuilder& Add(AnalyticParameter parameter);
  TrackEventBuilder& Add(std::span<const AnalyticParameter> parameters);

  std::span<const AnalyticParameter> ParamsToTrack() const { return paramsToTrack_; }
  const AnalyticEvent& Event() const { return analyticsEvent_; }
  // Empties the parameters; the event stays.
  void Clear() { paramsToTrack_.clear(); }
  // Sends the event with its parameters, or the parameterless form when there are none. The
  // parameters stay.
  void Track();
  // The event and each parameter, one per line, at Info in the analytics category.
  void LogEvent() const;

 private:
  std::vector<AnalyticParameter> paramsToTrack_;
  IAnalyticsEventBaseTracker& tracker_;
  AnalyticEvent analyticsEvent_;
};

}  // namespace BW::Analytics
