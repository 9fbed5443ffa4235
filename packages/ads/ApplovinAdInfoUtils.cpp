/*
 * Copies the mediation SDK's ad and error records field by field into the library's own click,
 * revenue, failure and waterfall records, and names and rounds values for reporting. A waterfall,
 * whether it comes from an ad or from an error, passes through one summary that keeps its totals
 * and the slowest network response. The functions hold no state, so calls need no order.
 */
#include "ads/ApplovinAdInfoUtils.h"

#include <cmath>
#include <limits>

namespace BW::Ads {

AdDetails ApplovinAdInfoUtils::ToAdDetails(const sdk::mediation::AdInfo& info) {
  return AdDetails{info.AdUnitIdentifier, info.NetworkName, info.Revenue, AdsConstants::CURRENCY_USD,
                   AdsConstants::PLATFORM_APPLOVIN};
}

Info::ClickInfo ApplovinAdInfoUtils::ToClickInfo(const sdk::mediation::AdInfo& info, Ad type,
                                                 const std::string& placement,
                                                 const std::optional<std::string>& creativeId) {
  Info::ClickInfo click;
  click.Type = type;
  // The caller's placement is only a fallback for an ad info that carries none; the revenue record
  // follows the same rule, so a click and a payment for one ad report the same placement.
  click.Placement = info.Placement.empty() ? placement : info.Placement;
  click.Network = info.NetworkName;
  click.NetworkPlacementId = info.NetworkPlacement;
  click.AdReviewCreativeId = creativeId;
  click.Mediation = AdsConstants::PLATFORM_APPLOVIN;
  return click;
}

Info::RevenuePaidInfo ApplovinAdInfoUtils::ToRevenuePaidInfo(const sdk::mediation::AdInfo& info, Ad type,
                                                             const std::string& placement,
                                                             const std::optional<std::string>& creativeId) {
  Info::RevenuePaidInfo paid;
  paid.Type = type;
  paid.Revenue = info.Revenue;
  paid.Currency = AdsConstants::CURRENCY_USD;
  paid.Placement = info.Placement.empty() ? placement : info.Placement;
  paid.Network = info.NetworkName;
  paid.AdUnitIdentifier = info.AdUnitIdentifier;
  // The waterfall comes from the ad itself here, while a display failure takes it from the error.
  paid.WaterfallInfo = Info::WaterfallFromAdInfo(info);
  paid.Mediation = AdsConstants::PLATFORM_APPLOVIN;
  paid.AdReviewCreativeId = creativeId;
  paid.NetworkPlacementId = info.NetworkPlacement;
  return paid;
}

// The network name is read from the ad that failed to show, but the code and the waterfall come
// from the error, so the ad's own waterfall is not used.
AdFailure FromDisplayError(const sdk::mediation::ErrorInfo& error, const sdk::mediation::AdInfo& info) {
  AdFailure failure;
  failure.Reason = IsNoConnectionCode(error.Code) ? AdFailureReason::NoConnection : AdFailureReason::FailedToDisplay;
  failure.ErrorCode = error.Code;
  failure.Network = info.NetworkName;
  failure.WaterfallInfo = Info::WaterfallFromErrorInfo(&error);
  failure.Mediation = AdsConstants::PLATFORM_APPLOVIN;
  return failure;
}

AdCallbackResult FromDisplayFailure(const sdk::mediation::ErrorInfo& error, const sdk::mediation::AdInfo& info) {
  return AdCallbackResult::FromFailure(FromDisplayError(error, info));
}

namespace Info {

namespace {
RevenueWaterfallInfo Summary(const sdk::mediation::WaterfallInfo& waterfall) {
  // The pointer refers to an element of the waterfall's own list, so it is good only while that
  // list lives unchanged.
  const auto* chosen = SelectNetworkWithMaxLatency(waterfall.NetworkResponses);
  // Without a single response the whole record stays at its defaults; the waterfall's name, test
  // name and total latency are dropped as well.
  if (!chosen) return {};
  return RevenueWaterfallInfo(waterfall.Name, waterfall.TestName, waterfall.LatencyMillis,
                              chosen->MediatedNetworkName, chosen->LatencyMillis);
}
}  // namespace

RevenueWaterfallInfo WaterfallFromAdInfo(const sdk::mediation::AdInfo& info) { return Summary(info.Waterfall); }

RevenueWaterfallInfo WaterfallFromErrorInfo(const sdk::mediation::ErrorInfo* error) {
  // Both a null error and an error without a waterfall give the default record, so callers need
  // not check first.
  if (!error || !error->Waterfall) return {};
  return Summary(*error->Waterfall);
}

const sdk::mediation::NetworkResponse* SelectNetworkWithMaxLatency(
    const std::vector<sdk::mediation::NetworkResponse>& responses) {
  const sdk::mediation::NetworkResponse* best = nullptr;
  std::int64_t bestLatency = std::numeric_limits<std::int64_t>::min();
  for (const auto& response : responses) {
    // The null check makes the first response win whatever its latency, even the lowest
    // representable value. The strict comparison keeps the earlier of equals: for 120, 300, 300
    // the second entry is returned.
    if (!best || response.LatencyMillis > bestLatency) {
      best = &response;
      bestLatency = response.LatencyMillis;
    }
  }
  return best;
}

}  // namespace Info

namespace Tools {

std::string GetAdErrorReason(std::int32_t code) {
  switch (code) {
    case 100: return "io_exception";
    case 103: return "no_network";
    case 204: return "no_fill";
    case 400: return "rv_unknown_server_error";
    case -5209: return "internal_error";
    case -5205: return "ad_not_ready";
    case -5201: return "internal";
    case -5200: return "unspecified_error";
    case -5001: return "ad_load_failed";
    case -1: return "timeout";
    // An unlisted code keeps its number, sign included, so different unknown codes stay apart: -24
    // becomes "unknown_error -24".
    default: return "unknown_error " + std::to_string(code);
  }
}

double FloorCpm(double cpi) {
  // Decimal rounding of a binary value: scale, round half to even, unscale.
  const double scaled = cpi * 1000.0 * 100.0;
  // A cpi of 0.001234 scales to about 123.4, rounds to 123 and returns 1.23. On exact ties a
  // scaled 12.5 goes down to 12 and 13.5 goes up to 14, giving 0.12 and 0.14. The result depends
  // on the thread's floating-point rounding mode, so code that changes the mode changes this too.
  const double rounded = std::nearbyint(scaled);  // the default rounding mode is to nearest, ties to even
  return rounded / 100.0;
}

}  // namespace Tools

}  // namespace BW::Ads
