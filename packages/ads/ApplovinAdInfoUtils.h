#pragma once
// The mediation network's ad and error info turned into the library's records. Revenue from the
// network is always US dollars and the mediation is always "AppLovin".

#include <optional>
#include <string>
#include <vector>

#include "ads/IAdUnit.h"
#include "sdk/mediation/MediationTypes.h"

namespace BW::Ads {

struct AdsConstants {
  static constexpr const char* PLATFORM_APPLOVIN = "AppLovin";
  static constexpr const char* PLATFORM_ADMOB = "AdMob";
  static constexpr const char* CURRENCY_USD = "USD";
  static constexpr const char* APPLOVIN_BIDFLOOR_KEY = "jC7Fp";
  static constexpr int APPLOVIN_BIDFLOOR_PRECISION = 2;
  static constexpr const char* APPLOVIN_DISABLE_AUTO_RETRIES_KEY = "disable_auto_retries";
  static constexpr const char* APPLOVIN_DISABLE_B2B_AD_UNITS_KEY = "disable_b2b_ad_unit_ids";
  static constexpr const char* APPLOVIN_BANNER_REFRESH_RATE_KEY = "ad_refresh_seconds";
};

class ApplovinAdInfoUtils {
 public:
  static AdDetails ToAdDetails(const sdk::mediation::AdInfo& info);
  // The ad info's placement wins when it is not empty.
  static Info::ClickInfo ToClickInfo(const sdk::mediation::AdInfo& info, Ad type, const std::string& placement,
                                     const std::optional<std::string>& creativeId);
  static Info::RevenuePaidInfo ToRevenuePaidInfo(const sdk::mediation::AdInfo& info, Ad type,
                                                 const std::string& placement,
                                                 const std::optional<std::string>& creativeId);
};

// The no-connection codes give NoConnection, every other code FailedToDisplay.
AdFailure FromDisplayError(const sdk::mediation::ErrorInfo& error, const sdk::mediation::AdInfo& info);
AdCallbackResult FromDisplayFailure(const sdk::mediation::ErrorInfo& error, const sdk::mediation::AdInfo& info);

namespace Info {
RevenueWaterfallInfo WaterfallFromAdInfo(const sdk::mediation::AdInfo& info);
RevenueWaterfallInfo WaterfallFromErrorInfo(const sdk::mediation::ErrorInfo* error);
// The response with the highest latency; the first of equal ones. Null for an empty list.
const sdk::mediation::NetworkResponse* SelectNetworkWithMaxLatency(
    const std::vector<sdk::mediation::NetworkResponse>& responses);
}  // namespace Info

namespace Tools {
// A short name for a mediation error code ("no_fill", "unknown_error 7").
std::string GetAdErrorReason(std::int32_t code);
// cpi × 1000 rounded to two decimals, halves to even: the floor as the network reads it.
double FloorCpm(double cpi);
}  // namespace Tools

}  // namespace BW::Ads
