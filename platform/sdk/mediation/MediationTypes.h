#pragma once
// The records the mediation network hands to its callers: the ad it filled (with the waterfall that
// found it), the error of a failed load or show, the reward of a rewarded ad and the start result.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk::mediation {

// The network's codes that the adapters read.
inline constexpr std::int32_t kErrorNoFill = 204;
inline constexpr std::int32_t kErrorNetworkError = -1000;
inline constexpr std::int32_t kErrorNetworkTimeout = -1001;
inline constexpr std::int32_t kErrorNoNetwork = -1009;

struct NetworkResponse {
  std::string MediatedNetworkName;
  std::int64_t LatencyMillis = 0;
};

struct WaterfallInfo {
  std::string Name;
  std::string TestName;
  std::int64_t LatencyMillis = 0;
  std::vector<NetworkResponse> NetworkResponses;
};

struct AdInfo {
  std::string AdUnitIdentifier;
  std::string NetworkName;
  // US dollars per impression; negative when the network does not know it.
  double Revenue = -1;
  // Empty: the placement the show asked for stands.
  std::string Placement;
  std::string NetworkPlacement;
  WaterfallInfo Waterfall;
};

struct ErrorInfo {
  std::int32_t Code = 0;
  std::string Message;
  std::optional<WaterfallInfo> Waterfall;
  std::string ToString() const;
};

struct Reward {
  std::string Label;
  std::int32_t Amount = 0;
  std::string ToString() const;
};

struct SdkConfiguration {
  bool IsSuccessfullyInitialized = false;
};

}  // namespace sdk::mediation
