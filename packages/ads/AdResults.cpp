/*
 * Turns the ad enumerations into text and mediation error codes into failure values. ToLogString
 * gives the lower-case names and EnumName the enumerators' own spelling; both return a fallback
 * for a value outside the enumeration instead of failing. FromLoadError lets the error code
 * overrule the reason its caller passes.
 */
#include "ads/AdResults.h"

namespace BW::Ads {

std::string ToLogString(Ad type) {
  switch (type) {
    case Ad::Banner: return "banner";
    case Ad::Interstitial: return "interstitial";
    case Ad::Rewarded: return "rewarded";
  }
  // Reached only by a number cast to Ad that matches no enumerator. Without a default label,
  // compilers can warn when a new enumerator lacks a case.
  return "unknown";
}

std::string ToLogString(AdChannel channel) {
  switch (channel) {
    case AdChannel::Main: return "main";
    case AdChannel::Reserve: return "reserve";
    case AdChannel::Postbid: return "postbid";
    case AdChannel::SecondInter: return "second_inter";
  }
  return "unknown";
}

std::string ToLogString(AdFailureReason reason) {
  switch (reason) {
    case AdFailureReason::NotInitialized: return "not_initialized";
    case AdFailureReason::NoConnection: return "no_connection";
    case AdFailureReason::NotReady: return "not_ready";
    case AdFailureReason::NotReadyFailed: return "not_ready_failed";
    case AdFailureReason::FailedToLoad: return "failed_to_load";
    case AdFailureReason::FailedToDisplay: return "failed_to_display";
    case AdFailureReason::Timeout: return "timeout";
    // Takes in the valid reasons 7 to 10 as well as numbers outside the enumeration.
    default: return "Unknown";
  }
}

std::string_view EnumName(Ad type) {
  switch (type) {
    case Ad::Banner: return "Banner";
    case Ad::Interstitial: return "Interstitial";
    case Ad::Rewarded: return "Rewarded";
  }
  return "Unknown";
}

std::string_view EnumName(AdChannel channel) {
  switch (channel) {
    case AdChannel::Main: return "Main";
    case AdChannel::Reserve: return "Reserve";
    case AdChannel::Postbid: return "Postbid";
    case AdChannel::SecondInter: return "SecondInter";
  }
  return "Unknown";
}

std::string_view EnumName(AdFailureReason reason) {
  // Indexed by the enumerator's number, so the order must match AdFailureReason; a new reason
  // needs an entry here and a higher bound below.
  static constexpr std::string_view kNames[] = {"NotInitialized", "NoConnection", "NotReady", "NotReadyFailed",
                                                "FailedToLoad",   "FailedToDisplay", "Timeout", "Dismissed",
                                                "Skipped",        "Busy",         "NoFill"};
  const auto index = static_cast<std::int32_t>(reason);
  // The index is signed, so -1 fails the first test and 11 the second, while 10 gives "NoFill".
  return index >= 0 && index <= 10 ? kNames[index] : std::string_view("Unknown");
}

AdFailure AdFailure::FromLoadError(std::int32_t errorCode, AdFailureReason reason) {
  // A recognised code wins over the argument: 204 passed with FailedToLoad becomes NoFill, while
  // -5001 keeps FailedToLoad.
  if (IsNoConnectionCode(errorCode)) {
    reason = AdFailureReason::NoConnection;
  } else if (IsNoFillCode(errorCode)) {
    reason = AdFailureReason::NoFill;
  }
  return AdFailure{reason, errorCode, std::nullopt, {}, std::string(kMediationAppLovin)};
}

namespace Info {

std::string RevenueWaterfallInfo::ToString() const {
  // An absent text prints as null and a present but empty one as nothing, so the two stay
  // distinguishable in the log.
  auto text = [](const std::optional<std::string>& value) { return value ? *value : std::string("null"); };
  return "waterfallName=" + text(Name) + ", waterfallTestName=" + text(TestName) +
         ", waterfallLatency=" + std::to_string(Latency) + ", waterfallNetworkName=" + text(NetworkName) +
         ", waterfallNetworkLatency=" + std::to_string(NetworkLatency) + " ";
}

}  // namespace Info

}  // namespace BW::Ads
