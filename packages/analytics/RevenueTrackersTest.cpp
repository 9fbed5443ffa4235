/*
 * Sends ad events through a tracker whose backends record what they receive, then compares the
 * recorded text lines. AdEvents sets the event names and where banners go, Show supplies one
 * impression, and Testing::Backends turns the sends into lines. A line spells each parameter as
 * name:type=value, so a changed type or order fails a test just as a changed value does. Where
 * both backends receive an event, the analytics line comes before the attribution one.
 */
#include "analytics/RevenueTrackers.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestBackends.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Analytics {
namespace {

using A = AffectedAnalytics;
using Lines = std::vector<std::string>;

// The third AnalyticEvent argument is what the attribution lines show in place of the name, cut to
// its first two characters: "nshown" is expected as "ns****" and "adtap1" as "ad****". Ad revenue
// has none, as its attribution record is named by source.
AnalyticsData AdEvents(A bannerTrackers) {
  AnalyticsData data;
  data.eventMonetizationAdRevenue = AnalyticEvent(A::Firebase | A::Adjust, "ad_revenue");
  data.eventMonetizationAdNotShown = AnalyticEvent(A::Firebase | A::Adjust, "ad_not_shown", "nshown");
  data.eventMonetizationAdClick = AnalyticEvent(A::Firebase | A::Adjust, "ad_tap", "adtap1");
  data.eventFirstInterstitialSave = AnalyticEvent(A::Firebase | A::Adjust, "first_inter", "first1");
  data.bannerMonetizationTrackers = bannerTrackers;
  return data;
}

// The two additional parameters differ in type on purpose: the latency 12 must arrive as a long at
// the analytics service and as a string at the attribution SDK. The placement id and creative id
// stay unset, and the expected lines show them as present but empty.
AdShowInfo Show(const char* format, const char* mediation, std::optional<std::string> currency = "EUR") {
  AdShowInfo info;
  info.Revenue = 0.5;
  info.Currency = std::move(currency);
  info.Placement = "p";
  info.AdFormat = format;
  info.Network = "net";
  info.AdUnitIdentifier = "unit";
  info.Mediation = mediation;
  info.AdditionalParameters = {{"level_id", std::string("l1")}, {"waterfall_latency", std::int64_t{12}}};
  return info;
}

// Holds the parameters without an event name, so the same text serves for ad_revenue and
// ad_impression.
const std::string kFirebaseRevenue =
    "ad_source:string=net ad_format:string=interstitial value:double=0.5 currency:string=EUR placement:string=p "
    "placement_id:string= ad_review_creative_id:string= ad_unit_name:string=unit mediation:string=max "
    "level_id:string=l1 waterfall_latency:long=12";

// The banner setting applies to banners alone: the interstitial reaches both backends although the
// setting is Nothing. "Banner" and "banner" are both expected to count as banners, so the format
// must be compared without regard to case.
TEST(RevenueTrackers, EachBackendWritesRevenueInItsOwnFormAndBannersOnlyWhereConfigured) {
  struct Case {
    const char* what;
    A bannerTrackers;
    AdShowInfo info;
    Lines expected;
  } cases[] = {
      {"interstitial to both", A::Nothing, Show("interstitial", "max"),
       {"analytics event ad_revenue " + kFirebaseRevenue,
        "attribution ad_revenue applovin_max_sdk revenue:double=0.5 currency:string=EUR network:string=net "
        "ad_unit:string=unit placement:string=p ad_format:string=interstitial placement_id:string= "
        "ad_review_creative_id:string= level_id:string=l1 waterfall_latency:string=12"}},
      {"banner to the attribution SDK only", A::Adjust, Show("Banner", "max"),
       {"attribution ad_revenue applovin_max_sdk revenue:double=0.5 currency:string=EUR network:string=net "
        "ad_unit:string=unit placement:string=p ad_format:string=Banner placement_id:string= "
        "ad_review_creative_id:string= level_id:string=l1 waterfall_latency:string=12"}},
      {"banner to nobody", A::Nothing, Show("banner", "max"), {}},
  };
  // Backends are built anew for each case, so no lines carry over from the one before.
  for (const Case& c : cases) {
    Testing::Backends b(AdEvents(c.bannerTrackers));
    b.tracker->TrackRevenue(c.info);
    EXPECT_EQ(b.Lines(), c.expected) << c.what;
  }
}

// The comparison is case-sensitive: "admob" in lower case gets the same source as any other
// mediation.
TEST(RevenueTrackers, TheSourceIsAdMobOnlyForExactlyAdMob) {
  for (const auto& [mediation, source] : {std::pair{"AdMob", "admob"}, std::pair{"admob", "applovin_max_sdk"}}) {
    auto log = std::make_shared<sdk::analytics::EventLog>();
    // The writer is called directly on an SDK that shares the log, so no event routing takes part
    // here.
    sdk::attribution::AttributionSdk adjust(log, "");
    AdjustRevenueTracker().Track(adjust, Show("interstitial", mediation));
    // at(0) throws when nothing was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(log->Records().at(0).name, source);
  }
}

TEST(RevenueTrackers, AMissingOrEmptyCurrencyIsReportedAndSentAsDollars) {
  for (const std::optional<std::string>& currency : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Utilities::ScopedLogRecording errors(Utilities::LogLevel::Error);
    Testing::Backends b(AdEvents(A::Nothing));
    b.tracker->TrackRevenue(Show("interstitial", "max", currency));
    const Lines lines = b.Lines();
    // Stops the test here unless both lines exist, since they are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    // The spaces on both sides make the whole parameter match, so a longer value that begins with
    // USD would not pass.
    EXPECT_NE(lines[0].find(" currency:string=USD "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" currency:string=USD "), std::string::npos) << lines[1];
    // Two errors for one impression: each backend's writer resolves the currency for itself.
    EXPECT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(errors.Lines()[0].message, "Ad revenue reported without currency code");
  }
}

// With the flag on, the configured event goes out first and the standard impression second; with
// it off, only the impression goes out. Its parameters are the same plus ad_platform, which
// repeats the mediation at the end.
TEST(RevenueTrackers, TheImpressionWriterSendsTheStandardImpressionWithThePlatformLast) {
  for (bool original : {true, false}) {
    Testing::Backends b(AdEvents(A::Nothing), nullptr, std::make_shared<FirebaseImpressionRevenueTracker>(original));
    b.tracker->TrackRevenue(Show("interstitial", "max"));
    Lines expected = {"analytics event ad_impression " + kFirebaseRevenue + " ad_platform:string=max"};
    if (original) expected.insert(expected.begin(), "analytics event ad_revenue " + kFirebaseRevenue);
    Lines firebase;
    // The attribution SDK records its own line for the same impression, so only lines that start
    // with "analytics" are kept.
    for (const std::string& line : b.Lines())
      if (line.rfind("analytics", 0) == 0) firebase.push_back(line);
    EXPECT_EQ(firebase, expected);
  }
}

// Optional parts must be left out entirely, not sent empty, when the failure lacks them.
TEST(AdEventWriters, AFailureCarriesModeUnitAndWaterfallOnlyWhenItHasThem) {
  AdFailInfo plain;
  plain.Placement = "hint";
  plain.Reason = "Unknown";
  plain.ErrorCode = 204;
  plain.AdFormat = "rewarded";
  plain.Network = "net";
  plain.Mediation = "max";
  AdFailInfo full = plain;
  full.AdUnitName = "unit";
  full.GameMode = "main";
  full.Waterfall.Name = "wf";  // a name alone, with zero latencies, is a waterfall
  // The analytics service gets the count and error code as long; commonText below is the same list
  // with both as strings for the attribution SDK.
  const std::string common =
      "placement:string=hint count_in_row:long=0 reason:string=Unknown error_code:long=204 ad_format:string=rewarded "
      "network:string=net mediation:string=max";
  const std::string commonText =
      "placement:string=hint count_in_row:string=0 reason:string=Unknown error_code:string=204 "
      "ad_format:string=rewarded network:string=net mediation:string=max";
  // The full failure adds the unit, the mode and five waterfall parameters for the analytics
  // service, but just the mode for the attribution SDK. The waterfall latencies are strings even
  // in the analytics line.
  struct Case {
    AdFailInfo info;
    Lines expected;
  } cases[] = {
      {plain, {"analytics event ad_not_shown " + common, "attribution event ns**** " + commonText}},
      {full,
       {"analytics event ad_not_shown " + common +
            " ad_unit_name:string=unit mode:string=main waterfall_name:string=wf waterfall_test_name:string= "
            "waterfall_latency:string=0 waterfall_network_name:string= waterfall_network_latency:string=0",
        "attribution event ns**** " + commonText + " mode:string=main"}},
  };
  for (const Case& c : cases) {
    Testing::Backends b(AdEvents(A::Nothing));
    b.tracker->TrackAdNotShown(c.info);
    EXPECT_EQ(b.Lines(), c.expected);
  }
  // Both calls write into one set of backends, so the lines add up to three: the first
  // interstitial save is expected at the analytics service alone, although its event names both
  // backends, and the click at both.
  Testing::Backends b(AdEvents(A::Nothing));
  b.tracker->TrackFirstInterstitialSave(Show("interstitial", "max"));
  b.tracker->TrackAdClick({"banner", "net", "p", "pid", "cr"});
  EXPECT_EQ(b.Lines(), (Lines{"analytics event first_inter value:double=0.5 currency:string=EUR ad_source:string=net "
                              "ad_unit_name:string=unit mediation:string=max",
                              "analytics event ad_tap ad_format:string=banner network:string=net placement:string=p "
                              "placement_id:string=pid ad_review_creative_id:string=cr",
                              "attribution event ad**** ad_format:string=banner network:string=net placement:string=p "
                              "placement_id:string=pid ad_review_creative_id:string=cr"}));
}

}  // namespace
}  // namespace BW::Analytics
