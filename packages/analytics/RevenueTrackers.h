#pragma once
// How each backend writes a paid impression: the analytics service gets typed parameters under the
// configured revenue event (and, with the impression writer, its standard "ad_impression"); the
// attribution SDK gets an ad-revenue record by source. A missing or empty currency is reported and
// sent as "USD", since a revenue without a currency cannot be counted.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analytics/AdInfos.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/attribution/AttributionSdk.h"

namespace BW::Analytics {

// The currency to send: the given one, or "USD" (and the error line) when it is missing or empty.
std::string RevenueCurrency(const std::optional<std::string>& currency);

std::vector<sdk::analytics::Parameter> ToFirebaseParameters(std::span<const AnalyticParameter> parameters);

class FirebaseRevenueTracker {
 public:
  virtual ~FirebaseRevenueTracker() = default;
  virtual void Track(sdk::analytics::AnalyticsSdk& firebase, const std::string& eventName, const AdShowInfo& info);
  // "ad_source", "ad_format", "value", "currency", "placement", "placement_id",
  // "ad_review_creative_id", "ad_unit_name", "mediation", then the additional parameters.
  static std::vector<sdk::analytics::Parameter> GetOriginalFirebaseParams(const AdShowInfo& info);
};

class FirebaseImpressionRevenueTracker final : public FirebaseRevenueTracker {
 public:
  explicit FirebaseImpressionRevenueTracker(bool trackOriginalImpression = true)
      : trackOriginalImpression_(trackOriginalImpression) {}
  void Track(sdk::analytics::AnalyticsSdk& firebase, const std::string& eventName, const AdShowInfo& info) override;

 private:
  bool trackOriginalImpression_;
};

class AdjustRevenueTracker {
 public:
  virtual ~AdjustRevenueTracker() = default;
  void Track(sdk::attribution::AttributionSdk& adjust, const AdShowInfo& info);

 protected:
  virtual void AddParameters(sdk::attribution::AdRevenue& revenue, const AdShowInfo& info);
};

}  // namespace BW::Analytics
