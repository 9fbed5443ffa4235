/*
 * Turns one ad impression into the form each backend expects. The Firebase trackers build a typed
 * parameter list and log it under the given event name, as ad_impression, or both; the Adjust
 * tracker fills an ad revenue record with callback parameters. Both sides take the currency from
 * RevenueCurrency, so a missing code is handled alike.
 */
#include "analytics/RevenueTrackers.h"

#include <stdexcept>

#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using Utilities::DevLog;
using Utilities::LogCategory;

// A missing and an empty code are treated the same: an error is logged and USD is returned. The
// amount is not converted.
std::string RevenueCurrency(const std::optional<std::string>& currency) {
  if (currency && !currency->empty()) return *currency;
  DevLog::Error(LogCategory::Analytics, "Ad revenue reported without currency code");
  return "USD";
}

std::vector<sdk::analytics::Parameter> ToFirebaseParameters(std::span<const AnalyticParameter> parameters) {
  std::vector<sdk::analytics::Parameter> out;
  out.reserve(parameters.size());
  for (const AnalyticParameter& p : parameters) {
    switch (p.Type) {
      case ParameterType::String: out.push_back({p.Name, p.StringValue}); break;
      case ParameterType::Long: out.push_back({p.Name, p.LongValue}); break;
      case ParameterType::Double: out.push_back({p.Name, p.DoubleValue}); break;
      // Reached only by a value outside the three types, such as a bad cast; the whole conversion
      // is then abandoned and nothing is returned.
      default: throw std::out_of_range("parameter type " + std::to_string(static_cast<int>(p.Type)));
    }
  }
  return out;
}

std::vector<sdk::analytics::Parameter> FirebaseRevenueTracker::GetOriginalFirebaseParams(const AdShowInfo& info) {
  std::vector<sdk::analytics::Parameter> out = {
      {"ad_source", info.Network},
      {"ad_format", info.AdFormat},
      {"value", info.Revenue},
      {"currency", RevenueCurrency(info.Currency)},
      {"placement", info.Placement},
      {"placement_id", info.NetworkPlacementId},
      {"ad_review_creative_id", info.AdReviewCreativeId},
      {"ad_unit_name", info.AdUnitIdentifier},
      {"mediation", info.Mediation},
  };
  // Extra parameters are appended after the fixed ones without a check for equal names, so one
  // called placement would appear twice in the list.
  for (auto& p : ToFirebaseParameters(info.AdditionalParameters)) out.push_back(std::move(p));
  return out;
}

void FirebaseRevenueTracker::Track(sdk::analytics::AnalyticsSdk& firebase, const std::string& eventName,
                                   const AdShowInfo& info) {
  firebase.LogEvent(eventName, GetOriginalFirebaseParams(info));
}

void FirebaseImpressionRevenueTracker::Track(sdk::analytics::AnalyticsSdk& firebase, const std::string& eventName,
                                             const AdShowInfo& info) {
  // An empty mediation is only logged; the events below still go out, with the empty text in them.
  if (info.Mediation.empty()) {
    DevLog::Error(LogCategory::Analytics, "Please fill Mediation info for AdShowInfo to tack revenue events correctly");
  }
  // With the flag set, one impression gives two events, the first under eventName and the second
  // as ad_impression. The class name in front is needed, since a plain Track would call this
  // method again.
  if (trackOriginalImpression_) FirebaseRevenueTracker::Track(firebase, eventName, info);
  std::vector<sdk::analytics::Parameter> params = GetOriginalFirebaseParams(info);
  // The same mediation value is now in the list twice, as mediation and as ad_platform; only the
  // ad_impression event has the second.
  params.push_back({"ad_platform", info.Mediation});
  firebase.LogEvent("ad_impression", params);
}

void AdjustRevenueTracker::Track(sdk::attribution::AttributionSdk& adjust, const AdShowInfo& info) {
  sdk::attribution::AdRevenue revenue;
  // Only the exact text AdMob, case included, selects admob; every other value, an empty one too,
  // is reported as applovin_max_sdk.
  revenue.source = info.Mediation == "AdMob" ? "admob" : "applovin_max_sdk";
  AddParameters(revenue, info);
  adjust.TrackAdRevenue(revenue);
}

void AdjustRevenueTracker::AddParameters(sdk::attribution::AdRevenue& revenue, const AdShowInfo& info) {
  revenue.revenue = info.Revenue;
  revenue.currency = RevenueCurrency(info.Currency);
  revenue.network = info.Network;
  revenue.adUnit = info.AdUnitIdentifier;
  revenue.placement = info.Placement;
  // This assignment replaces whatever list the record held, so callback parameters added by a
  // caller beforehand would be lost.
  revenue.callbackParameters = {
      {"ad_format", info.AdFormat},
      {"placement_id", info.NetworkPlacementId},
      {"ad_review_creative_id", info.AdReviewCreativeId},
  };
  for (const AnalyticParameter& p : info.AdditionalParameters) revenue.callbackParameters.emplace_back(p.Name, p.StringValue);
}

}  // namespace BW::Analytics
