#pragma once
// The small values every ad operation speaks in: the format, the loading channel, why something
// failed and the one outcome of a show. Ad failures are values, never exceptions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BW::Ads {

enum class Ad : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

// There is no channel 0.
enum class AdChannel : std::int32_t { Main = 1, Reserve = 2, Postbid = 3, SecondInter = 4 };

enum class AdFailureReason : std::int32_t {
  NotInitialized = 0,
  NoConnection = 1,
  NotReady = 2,
  NotReadyFailed = 3,
  FailedToLoad = 4,
  FailedToDisplay = 5,
  Timeout = 6,
  Dismissed = 7,
  Skipped = 8,
  Busy = 9,
  NoFill = 10,
};

// "banner", "interstitial", "rewarded"; "unknown" outside the enumeration.
std::string ToLogString(Ad type);
// "main", "reserve", "postbid", "second_inter"; "unknown" otherwise.
std::string ToLogString(AdChannel channel);
// Own names for 0..6; everything else (dismissed, skipped, busy, no fill) reaches analytics as
// "Unknown".
std::string ToLogString(AdFailureReason reason);
// The enumeration names, for log lines that name the value itself ("Main", "NoFill").
std::string_view EnumName(Ad type);
std::string_view EnumName(AdChannel channel);
std::string_view EnumName(AdFailureReason reason);

namespace Info {

// The summary of one mediation waterfall: its name and latency, and the network that answered
// slowest (see ApplovinAdInfoUtils). The empty record has no texts and zero latencies.
struct RevenueWaterfallInfo {
  std::optional<std::string> Name;
  std::optional<std::string> TestName;
  std::int64_t Latency = 0;
  std::optional<std::string> NetworkName;
  std::int64_t NetworkLatency = 0;

  RevenueWaterfallInfo() = default;
  RevenueWaterfallInfo(std::optional<std::string> name, std::optional<std::string> testName, std::int64_t latency,
                       std::optional<std::string> networkName, std::int64_t networkLatency)
      : Name(std::move(name)),
        TestName(std::move(testName)),
        Latency(latency),
        NetworkName(std::move(networkName)),
        NetworkLatency(networkLatency) {}

  bool IsEmpty() const { return !Name && !TestName && !NetworkName && Latency == 0 && NetworkLatency == 0; }
  // "waterfallName=..., waterfallTestName=..., waterfallLatency=..., waterfallNetworkName=...,
  // waterfallNetworkLatency=... " (absent texts print as null; one blank at the end).
  std::string ToString() const;
  friend bool operator==(const RevenueWaterfallInfo&, const RevenueWaterfallInfo&) = default;
};

}  // namespace Info

// Why a request failed. A default one has reason NotInitialized, code 0 and no texts.
struct AdFailure {
  AdFailureReason Reason = AdFailureReason::NotInitialized;
  // The mediation SDK's error code, 0 when none.
  std::int32_t ErrorCode = 0;
  std::optional<std::string> Network;
  Info::RevenueWaterfallInfo WaterfallInfo;
  std::optional<std::string> Mediation;

  // The failure of a load the mediation SDK reported with an error code: the no-connection codes
  // (-1000, -1001, -1009) give NoConnection, 204 gives NoFill, any other code keeps `reason`.
  static AdFailure FromLoadError(std::int32_t errorCode, AdFailureReason reason);

  static AdFailure Of(AdFailureReason reason) { return AdFailure{reason, 0, {}, {}, {}}; }
  static AdFailure Timeout() { return Of(AdFailureReason::Timeout); }
  static AdFailure Dismissed() { return Of(AdFailureReason::Dismissed); }
  static AdFailure Skipped() { return Of(AdFailureReason::Skipped); }
  static AdFailure Busy() { return Of(AdFailureReason::Busy); }
  static AdFailure NotReady() { return Of(AdFailureReason::NotReady); }
  static AdFailure NoConnection() { return Of(AdFailureReason::NoConnection); }

  friend bool operator==(const AdFailure&, const AdFailure&) = default;
};

struct AdCallbackResult {
  // True only when the ad was shown (a rewarded ad: watched to its reward).
  bool Success = false;
  // Meaningful only when Success is false.
  AdFailure Failure;

  bool IsDismissed() const { return !Success && Failure.Reason == AdFailureReason::Dismissed; }
  bool IsSkipped() const { return !Success && Failure.Reason == AdFailureReason::Skipped; }
  bool IsNoFill() const { return !Success && Failure.Reason == AdFailureReason::NoFill; }

  // Each call gives a fresh copy, so a receiver can never change a shared result.
  static AdCallbackResult Completed() { return {true, {}}; }
  static AdCallbackResult Dismissed() { return FromFailure(AdFailure::Dismissed()); }
  static AdCallbackResult Busy() { return FromFailure(AdFailure::Busy()); }
  static AdCallbackResult Skipped() { return FromFailure(AdFailure::Skipped()); }
  static AdCallbackResult NotReady() { return FromFailure(AdFailure::NotReady()); }
  static AdCallbackResult FromFailure(AdFailure failure) { return {false, std::move(failure)}; }
  static AdCallbackResult FromLoadFailure(std::int32_t errorCode, AdFailureReason reason) {
    return FromFailure(AdFailure::FromLoadError(errorCode, reason));
  }
  static AdCallbackResult Failed(AdFailureReason reason) { return FromFailure(AdFailure::Of(reason)); }

  friend bool operator==(const AdCallbackResult&, const AdCallbackResult&) = default;
};

// True exactly for the mediation SDK's no-fill code 204.
inline bool IsNoFillCode(std::int32_t errorCode) { return errorCode == 204; }
inline bool IsNoConnectionCode(std::int32_t errorCode) {
  return errorCode == -1000 || errorCode == -1001 || errorCode == -1009;
}

inline constexpr const char* kMediationAppLovin = "AppLovin";

}  // namespace BW::Ads
