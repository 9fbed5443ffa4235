#pragma once
// The outcome of one ad show or rewarded load. Ad failures reach the game as these values, never as
// exceptions.

#include <cstdint>
#include <optional>
#include <string>

namespace BW::Ads {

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

// Why a request failed. The mediation waterfall summary is added with the ads library.
struct AdFailure {
  AdFailureReason Reason = AdFailureReason::NotInitialized;
  std::int32_t ErrorCode = 0;
  std::optional<std::string> Network;
  std::optional<std::string> Mediation;
};

struct AdCallbackResult {
  // True only when the ad was shown (a rewarded ad: watched to its reward).
  bool Success = false;
  // Meaningful only when Success is false.
  AdFailure Failure;

  bool IsDismissed() const { return !Success && Failure.Reason == AdFailureReason::Dismissed; }
  bool IsSkipped() const { return !Success && Failure.Reason == AdFailureReason::Skipped; }
  bool IsNoFill() const { return !Success && Failure.Reason == AdFailureReason::NoFill; }

  static AdCallbackResult Completed() { return {true, {}}; }
  static AdCallbackResult Failed(AdFailureReason reason) { return {false, {reason, 0, {}, {}}}; }
};

}  // namespace BW::Ads
