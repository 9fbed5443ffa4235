/*
 * Chained Add calls append to one list, and Track hands that list with the current event to the
 * tracker. Neither SetEvent nor Track empties it, so Clear has to run before the next event's
 * parameters are added, or the old ones go out again. The tracker is held by reference and must
 * outlive the builder.
 */
#include "analytics/TrackEventBuilder.h"

#include "analytics/IAnalyticsEventBaseTracker.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

TrackEventBuilder::TrackEventBuilder(std::size_t capacity, IAnalyticsEventBaseTracker& tracker) : tracker_(tracker) {
  // Only a reservation, not a limit: more parameters make the list grow, which invalidates spans
  // taken from ParamsToTrack.
  paramsToTrack_.reserve(capacity);
}

TrackEventBuilder& TrackEventBuilder::SetEvent(AnalyticEvent event) {
  analyticsEvent_ = std::move(event);
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(std::string name, const std::optional<std::string>& text) {
  if (text) paramsToTrack_.emplace_back(std::move(name), *text);
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(std::string name, const char* text) {
  // The null test must come first, since building a std::string from a null pointer is undefined.
  if (text) paramsToTrack_.emplace_back(std::move(name), std::string(text));
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(std::string name, std::int64_t value) {
  paramsToTrack_.emplace_back(std::move(name), value);
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(std::string name, double value) {
  paramsToTrack_.emplace_back(std::move(name), value);
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(AnalyticParameter parameter) {
  paramsToTrack_.push_back(std::move(parameter));
  return *this;
}

TrackEventBuilder& TrackEventBuilder::Add(std::span<const AnalyticParameter> parameters) {
  // The span must not view this builder's own list, because a vector cannot insert a range of
  // itself.
  paramsToTrack_.insert(paramsToTrack_.end(), parameters.begin(), parameters.end());
  return *this;
}

void TrackEventBuilder::Track() {
  if (paramsToTrack_.empty()) {
    tracker_.TrackEvent(analyticsEvent_);
  } else {
    // The list may be reused by a backend that starts another event; send a stable copy.
    const std::vector<AnalyticParameter> parameters = paramsToTrack_;
    tracker_.TrackEvent(analyticsEvent_, parameters);
  }
}

void TrackEventBuilder::LogEvent() const {
  std::string text = analyticsEvent_.ToString() + "\n";
  for (const AnalyticParameter& p : paramsToTrack_) text += p.ToString() + "\n";
  Utilities::DevLog::Info(Utilities::LogCategory::Analytics, text);
}

}  // namespace BW::Analytics
