/*
 * Pins down the ad result values: their log names, the mapping from error codes to reasons, and
 * the outcome predicates. A second group feeds hand-built mediation records through the AppLovin
 * helpers and compares the waterfall summary, placement and display failure that come out.
 */
#include <gtest/gtest.h>

#include "ads/AdResults.h"
#include "ads/ApplovinAdInfoUtils.h"

namespace BW::Ads {
namespace {

TEST(AdResults, LogNamesAndLoadErrorReasons) {
  EXPECT_EQ(ToLogString(AdFailureReason::Timeout), "timeout");
  // 7 to 10 are real reasons that share the fallback name; 11 and -1 lie outside the enumeration
  // on either side.
  for (int value : {7, 8, 9, 10, 11, -1}) EXPECT_EQ(ToLogString(static_cast<AdFailureReason>(value)), "Unknown") << value;
  EXPECT_EQ(ToLogString(static_cast<Ad>(3)), "unknown");
  EXPECT_EQ(ToLogString(static_cast<AdChannel>(0)), "unknown");
  EXPECT_EQ(ToLogString(AdChannel::SecondInter), "second_inter");

  struct Case {
    std::int32_t code;
    AdFailureReason passed;
    AdFailureReason expected;
  };
  // In the first four cases the passed reason differs from the expected one, so the code must have
  // replaced it; -5001 is in neither group and must leave the reason as passed.
  for (auto [code, passed, expected] : {Case{204, AdFailureReason::FailedToLoad, AdFailureReason::NoFill},
                                        Case{-1001, AdFailureReason::NotReady, AdFailureReason::NoConnection},
                                        Case{-1000, AdFailureReason::NotReady, AdFailureReason::NoConnection},
                                        Case{-1009, AdFailureReason::NotReady, AdFailureReason::NoConnection},
                                        Case{-5001, AdFailureReason::FailedToLoad, AdFailureReason::FailedToLoad}}) {
    const auto failure = AdFailure::FromLoadError(code, passed);
    EXPECT_EQ(failure.Reason, expected) << code;
    EXPECT_EQ(failure.ErrorCode, code);
    EXPECT_EQ(failure.Mediation, "AppLovin");
  }
}

TEST(AdResults, ASuccessIsNeverDismissedSkippedOrNoFillAndSharedResultsAreCopies) {
  EXPECT_FALSE(AdCallbackResult::Completed().IsDismissed() || AdCallbackResult::Completed().IsSkipped() ||
               AdCallbackResult::Completed().IsNoFill());
  EXPECT_TRUE(AdCallbackResult::Dismissed().IsDismissed());
  // A contradictory value on purpose: the predicates must look at Success before the failure's
  // reason.
  AdCallbackResult odd{true, AdFailure::Of(AdFailureReason::NoFill)};
  EXPECT_FALSE(odd.IsNoFill());
  auto received = AdCallbackResult::Busy();
  // Changes the received copy, then asks for a new Busy result to show that nothing is shared
  // between calls.
  received.Failure.Reason = AdFailureReason::Timeout;
  EXPECT_EQ(AdCallbackResult::Busy().Failure.Reason, AdFailureReason::Busy);
}

TEST(ApplovinAdInfoUtils, WaterfallsSummariseTheirSlowestResponse) {
  sdk::mediation::AdInfo info;
  info.AdUnitIdentifier = "u";
  info.NetworkName = "A";
  info.Revenue = 0.02;
  // C and D tie at 340, so the expected "C" fixes that the first of equally slow responses wins.
  // The 500 is the waterfall's own latency and is carried over unchanged.
  info.Waterfall = {"w", "t", 500, {{"B", 120}, {"C", 340}, {"D", 340}}};
  EXPECT_EQ(Info::WaterfallFromAdInfo(info), Info::RevenueWaterfallInfo("w", "t", 500, "C", 340));
  const auto empty = Info::WaterfallFromErrorInfo(nullptr);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.ToString(),
            "waterfallName=null, waterfallTestName=null, waterfallLatency=0, waterfallNetworkName=null, "
            "waterfallNetworkLatency=0 ");

  // An empty placement in the record gives way to the caller's; a non-empty one, as further down,
  // takes precedence.
  info.Placement = "";
  EXPECT_EQ(ApplovinAdInfoUtils::ToRevenuePaidInfo(info, Ad::Banner, "gameplay_bottom", std::nullopt).Placement,
            "gameplay_bottom");
  info.Placement = "from_network";
  EXPECT_EQ(ApplovinAdInfoUtils::ToClickInfo(info, Ad::Banner, "gameplay_bottom", std::nullopt).Placement, "from_network");

  // 204 means no fill only for a load; on display it stays FailedToDisplay, whereas a
  // no-connection code is recognised in both.
  EXPECT_EQ(FromDisplayError({204, "", std::nullopt}, info).Reason, AdFailureReason::FailedToDisplay);
  EXPECT_EQ(FromDisplayError({-1009, "", std::nullopt}, info).Reason, AdFailureReason::NoConnection);
  // An unlisted code keeps its number in the text, so it can still be told apart in logs.
  EXPECT_EQ(Tools::GetAdErrorReason(7), "unknown_error 7");
  EXPECT_EQ(Tools::GetAdErrorReason(-5205), "ad_not_ready");
}

}  // namespace
}  // namespace BW::Ads
