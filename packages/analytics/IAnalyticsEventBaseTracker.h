#pragma once
// One analytics backend, or the fan-out over all of them. Each backend decides from an event's
// flags whether the event is its own and drops the others. Main thread only.

#include <span>

#include "analytics/AdInfos.h"
#include "analytics/AnalyticEvent.h"

namespace BW::Analytics {

struct AnalyticsData;

class IAnalyticsEventBaseTracker {
 public:
  virtual ~IAnalyticsEventBaseTracker() = default;

  virtual void Init(const AnalyticsData& data) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void TrackAdNotShown(const AdFailInfo& info) = 0;
  virtual void TrackRevenue(const AdShowInfo& info) = 0;
  virtual void TrackAdClick(const AdClickInfo& info) = 0;
  virtual void TrackFirstInterstitialSave(const AdShowInfo& info) = 0;
  virtual void TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) = 0;
  virtual void TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) = 0;
  virtual void TrackEvent(const AnalyticEvent& event) = 0;
};

// Carried by the backends, by which the fan-out knows them.
class IAnalyticsEventTracker : public IAnalyticsEventBaseTracker {};

}  // namespace BW::Analytics
