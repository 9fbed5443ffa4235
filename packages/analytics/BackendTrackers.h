#pragma once
// The two backends of the fan-out. Each takes only the events whose flags name it: the analytics
// service (flag Firebase) with typed parameters, the attribution SDK (flag Adjust) with the same
// parameters as text callback parameters under the event's token. Both hold their sends until the
// consent is known (ConsentGate). An attribution event without a token is dropped with one log line.

#include <memory>

#include "analytics/AnalyticsData.h"
#include "analytics/ConsentGate.h"
#include "analytics/IAnalyticsEventBaseTracker.h"
#include "analytics/RevenueTrackers.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/attribution/AttributionSdk.h"

namespace BW::Analytics {

class FirebaseEventTracker final : public IAnalyticsEventTracker {
 public:
  // gate: shared with whatever else sends analytics data (the user properties).
  FirebaseEventTracker(std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase,
                       std::shared_ptr<FirebaseRevenueTracker> revenueTracker,
                       std::shared_ptr<ConsentGate> gate = std::make_shared<ConsentGate>("Firebase"));

  void Init(const AnalyticsData& data) override { analyticsData_ = data; }
  void SetConsent(bool hasConsent) override;
  void TrackAdNotShown(const AdFailInfo& info) override;
  void TrackRevenue(const AdShowInfo& info) override;
  void TrackAdClick(const AdClickInfo& info) override;
  void TrackFirstInterstitialSave(const AdShowInfo& info) override;
  void TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) override;
  void TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) override;
  void TrackEvent(const AnalyticEvent& event) override;

 private:
  void Log(const AnalyticEvent& event, std::vector<sdk::analytics::Parameter> parameters);

  std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase_;
  std::shared_ptr<FirebaseRevenueTracker> revenueTracker_;
  AnalyticsData analyticsData_;
  std::shared_ptr<ConsentGate> gate_;
};

class AdjustEventTracker final : public IAnalyticsEventTracker {
 public:
  AdjustEventTracker(std::shared_ptr<sdk::attribution::AttributionSdk> adjust,
                     std::shared_ptr<AdjustRevenueTracker> revenueTracker);

  void Init(const AnalyticsData& data) override { analyticsData_ = data; }
  void SetConsent(bool hasConsent) override;
  void TrackAdNotShown(const AdFailInfo& info) override;
  void TrackRevenue(const AdShowInfo& info) override;
  void TrackAdClick(const AdClickInfo& info) override;
  void TrackFirstInterstitialSave(const AdShowInfo&) override {}
  void TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) override;
  void TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) override;
  void TrackEvent(const AnalyticEvent& event) override;

 private:
  void Send(const AnalyticEvent& event, std::vector<std::pair<std::string, std::string>> callbackParameters);

  std::shared_ptr<sdk::attribution::AttributionSdk> adjust_;
  std::shared_ptr<AdjustRevenueTracker> revenueTracker_;
  AnalyticsData analyticsData_;
  ConsentGate gate_{"Adjust"};
};

}  // namespace BW::Analytics
