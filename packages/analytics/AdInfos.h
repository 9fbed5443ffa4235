#pragma once
// The ad facts the ads subsystems hand to analytics: a paid impression, an ad not shown, a click,
// and the mediation waterfall a fill came from. Plain values, made by the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticEvent.h"

namespace BW::Analytics {

struct AdShowInfo {
  double Revenue = 0;
  // Absent and empty differ: absent is reported in US dollars.
  std::optional<std::string> Currency;
  std::string Placement;
  std::string AdFormat;  // "banner", "interstitial" or "rewarded"
  std::string Network;
  std::string NetworkPlacementId;
  std::string AdReviewCreativeId;
  std::vector<AnalyticParameter> AdditionalParameters;
  std::string AdUnitIdentifier;
  std::string Mediation;
  std::string ToString() const;
};

struct WaterfallInfo {
  std::optional<std::string> Name;
  std::optional<std::string> TestName;
  std::int64_t Latency = 0;
  std::optional<std::string> NetworkName;
  std::int64_t NetworkLatency = 0;
  // The empty record means there was no waterfall.
  bool IsEmpty() const { return !Name && !TestName && !NetworkName && Latency == 0 && NetworkLatency == 0; }
  bool operator==(const WaterfallInfo&) const = default;
};

// The five waterfall parameters of a revenue record, latencies as integers.
struct WaterfallParameters {
  WaterfallInfo Info;
  std::vector<AnalyticParameter> GetWaterfallParameters() const;
};

struct AdFailInfo {
  std::string Placement;
  std::int32_t CountInRow = 0;
  std::string Reason;
  std::int32_t ErrorCode = 0;
  std::string AdFormat;
  std::string Network;
  WaterfallInfo Waterfall;
  std::string AdUnitName;
  std::string GameMode;
  std::string Mediation;
  std::string ToString() const;
};

struct AdClickInfo {
  std::string AdFormat;
  std::string Network;
  std::string Placement;
  std::string NetworkPlacementId;
  std::string AdReviewCreativeId;
};

}  // namespace BW::Analytics
