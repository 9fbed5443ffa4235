/*
 * Filters events by their flags, converts their parameters to the form of each SDK and passes the
 * send to a consent gate as a closure. Generic events take their flags from the caller, while the
 * ad methods look theirs up in the data stored by Init. Until Init has run, those configured
 * events are default ones with the flags Nothing, so the ad methods send nothing. The closures own
 * copies of what they need, because the gate may run them after the tracking call has returned.
 */
#include "analytics/BackendTrackers.h"

#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using Utilities::DevLog;
using Utilities::LogCategory;

namespace {

// All five entries are present even when a field is empty, so both backends get the same set of
// keys for a click.
std::vector<AnalyticParameter> ClickParameters(const AdClickInfo& info) {
  return {{"ad_format", info.AdFormat},
          {"network", info.Network},
          {"placement", info.Placement},
          {"placement_id", info.NetworkPlacementId},
          {"ad_review_creative_id", info.AdReviewCreativeId}};
}

// The failure parameters both backends send, numbers typed (the attribution SDK takes their text).
std::vector<AnalyticParameter> FailureParameters(const AdFailInfo& info) {
  return {{"placement", info.Placement}, {"count_in_row", info.CountInRow}, {"reason", info.Reason},
          {"error_code", info.ErrorCode}, {"ad_format", info.AdFormat},     {"network", info.Network},
          {"mediation", info.Mediation}};
}

}  // namespace

FirebaseEventTracker::FirebaseEventTracker(std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase,
                                           std::shared_ptr<FirebaseRevenueTracker> revenueTracker,
                                           std::shared_ptr<ConsentGate> gate)
    : firebase_(std::move(firebase)), revenueTracker_(std::move(revenueTracker)), gate_(std::move(gate)) {}

// The SDK learns the consent before the gate does, so sends that the gate lets go find the SDK
// already set.
void FirebaseEventTracker::SetConsent(bool hasConsent) {
  firebase_->SetAnalyticsStorageConsent(hasConsent);
  gate_->SetConsent(hasConsent);
}

// The common exit for this backend's events apart from revenue. The flag test sits here, so the
// callers can hand over events meant for other backends.
void FirebaseEventTracker::Log(const AnalyticEvent& event, std::vector<sdk::analytics::Parameter> parameters) {
  if (!IncludesFirebase(event.Affected())) return;
  const std::string name = event.EventName();
  // Everything is captured by value: the event and the caller's parameters may be gone when this
  // runs, and the shared pointer keeps the SDK alive until then.
  gate_->Send(name, [firebase = firebase_, name, parameters = std::move(parameters)] {
    firebase->LogEvent(name, parameters);
  });
}

void FirebaseEventTracker::TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) {
  Log(event, ToFirebaseParameters(parameters));
}

void FirebaseEventTracker::TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) {
  // The span covers the one referenced parameter and is read before the call returns, so it needs
  // no storage of its own.
  Log(event, ToFirebaseParameters(std::span(&parameter, 1)));
}

void FirebaseEventTracker::TrackEvent(const AnalyticEvent& event) { Log(event, {}); }

void FirebaseEventTracker::TrackRevenue(const AdShowInfo& info) {
  const AnalyticEvent& event = analyticsData_.eventMonetizationAdRevenue;
  if (!IncludesFirebase(event.Affected())) return;
  // A banner must pass two filters, the event's flags and the banner flags. With event flags 3
  // (Firebase | Adjust) and banner flags 2 (Adjust), a banner's revenue stops here and goes to
  // Adjust alone, while other formats reach both.
  if (AnalyticsData::IsBannerMonetization(info) && !IncludesFirebase(analyticsData_.bannerMonetizationTrackers)) return;
  // Without a revenue writer the record is dropped with no log line.
  if (!revenueTracker_) return;
  gate_->Send(event.EventName(), [firebase = firebase_, writer = revenueTracker_, name = event.EventName(), info] {
    writer->Track(*firebase, name, info);
  });
}

void FirebaseEventTracker::TrackAdNotShown(const AdFailInfo& info) {
  const AnalyticEvent& event = analyticsData_.eventMonetizationAdNotShown;
  // Log tests the flag again; testing it here saves building the parameters for nothing.
  if (!IncludesFirebase(event.Affected())) return;
  std::vector<sdk::analytics::Parameter> params = ToFirebaseParameters(FailureParameters(info));
  // Optional details are left out when empty, instead of being sent as empty text.
  if (!info.AdUnitName.empty()) params.push_back({"ad_unit_name", info.AdUnitName});
  if (!info.GameMode.empty()) params.push_back({"mode", info.GameMode});
  // The waterfall goes as a block of five parameters or not at all. Inside the block a missing
  // name becomes empty text, so the keys stay the same.
  if (!info.Waterfall.IsEmpty()) {
    // Text latencies here, unlike the integers of revenue records.
    params.push_back({"waterfall_name", info.Waterfall.Name.value_or("")});
    params.push_back({"waterfall_test_name", info.Waterfall.TestName.value_or("")});
    params.push_back({"waterfall_latency", std::to_string(info.Waterfall.Latency)});
    params.push_back({"waterfall_network_name", info.Waterfall.NetworkName.value_or("")});
    params.push_back({"waterfall_network_latency", std::to_string(info.Waterfall.NetworkLatency)});
  }
  Log(event, std::move(params));
}

void FirebaseEventTracker::TrackAdClick(const AdClickInfo& info) {
  TrackEvent(analyticsData_.eventMonetizationAdClick, ClickParameters(info));
}

void FirebaseEventTracker::TrackFirstInterstitialSave(const AdShowInfo& info) {
  // The revenue keeps its own type here, as these parameters go to the SDK directly and not
  // through AnalyticParameter.
  Log(analyticsData_.eventFirstInterstitialSave, {{"value", info.Revenue},
                                                  {"currency", RevenueCurrency(info.Currency)},
                                                  {"ad_source", info.Network},
                                                  {"ad_unit_name", info.AdUnitIdentifier},
                                                  {"mediation", info.Mediation}});
}

AdjustEventTracker::AdjustEventTracker(std::shared_ptr<sdk::attribution::AttributionSdk> adjust,
                                       std::shared_ptr<AdjustRevenueTracker> revenueTracker)
    : adjust_(std::move(adjust)), revenueTracker_(std::move(revenueTracker)) {}

// Both consent calls reach the SDK before the gate is told, so an event released by the gate
// cannot overtake them.
void AdjustEventTracker::SetConsent(bool hasConsent) {
  adjust_->SetMeasurementConsent(hasConsent);
  adjust_->TrackThirdPartySharing(hasConsent);
  gate_.SetConsent(hasConsent);
}

void AdjustEventTracker::Send(const AnalyticEvent& event,
                              std::vector<std::pair<std::string, std::string>> callbackParameters) {
  // The flag comes before the token test, so an event not meant for Adjust causes no warning about
  // a token.
  if (!IncludesAdjust(event.Affected())) return;
  const std::string token = event.GetAdjustToken();
  // The token is trimmed by now, so one made of white space alone counts as missing too.
  if (token.empty()) {
    DevLog::Warn(LogCategory::Analytics, "Adjust event " + event.EventName() + " dropped: it has no token");
    return;
  }
  // The name is just the gate's label; the SDK identifies the event by its token.
  gate_.Send(event.EventName(), [adjust = adjust_, token, params = std::move(callbackParameters)] {
    adjust->TrackEvent({token, params});
  });
}

void AdjustEventTracker::TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) {
  std::vector<std::pair<std::string, std::string>> params;
  // StringValue is filled for each parameter type, so a double of 2.5 goes as "2.5" without a look
  // at Type.
  for (const AnalyticParameter& p : parameters) params.emplace_back(p.Name, p.StringValue);
  Send(event, std::move(params));
}

void AdjustEventTracker::TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) {
  Send(event, {{parameter.Name, parameter.StringValue}});
}

void AdjustEventTracker::TrackEvent(const AnalyticEvent& event) { Send(event, {}); }

void AdjustEventTracker::TrackRevenue(const AdShowInfo& info) {
  // Revenue bypasses Send: the configured event supplies the flags here, and no token is required
  // of it.
  if (!IncludesAdjust(analyticsData_.eventMonetizationAdRevenue.Affected())) return;
  if (AnalyticsData::IsBannerMonetization(info) && !IncludesAdjust(analyticsData_.bannerMonetizationTrackers)) return;
  if (!revenueTracker_) return;
  gate_.Send("ad revenue", [adjust = adjust_, writer = revenueTracker_, info] { writer->Track(*adjust, info); });
}

void AdjustEventTracker::TrackAdNotShown(const AdFailInfo& info) {
  std::vector<AnalyticParameter> params = FailureParameters(info);
  // The game mode is the one optional detail sent here; the ad unit name and the waterfall go to
  // Firebase alone.
  if (!info.GameMode.empty()) params.emplace_back("mode", info.GameMode);
  // Passing through TrackEvent applies the flag and token rules of Send to this event too.
  TrackEvent(analyticsData_.eventMonetizationAdNotShown, params);
}

void AdjustEventTracker::TrackAdClick(const AdClickInfo& info) {
  TrackEvent(analyticsData_.eventMonetizationAdClick, ClickParameters(info));
}

}  // namespace BW::Analytics
