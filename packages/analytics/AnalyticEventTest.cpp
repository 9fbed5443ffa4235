/*
 * Checks the names, tokens, flags and texts of events and parameters, from the milestone lookup to
 * the lines a backend records. The builder test runs the real tracker over Backends, which gives
 * consent, clears the log and initializes before the first event, so the expected lines hold
 * events alone. The locale test changes process-wide state and puts it back itself.
 */
#include "analytics/AnalyticEvent.h"

#include <locale>

#include <gtest/gtest.h>

#include "analytics/AnalyticsData.h"
#include "analytics/AnalyticsTestBackends.h"
#include "analytics/TrackEventBuilder.h"

namespace BW::Analytics {
namespace {

using A = AffectedAnalytics;

TEST(AnalyticsData, TheLevelReachedEventIsTheFirstMatchingMilestoneNamedWithTwoDigitsAtLeast) {
  AnalyticsData data;
  // Two entries share count 5, so table order must decide; 120 has an empty token, which must come
  // out as no token.
  data.levelReachedData = {{A::Adjust, 5, "first5"}, {A::Firebase, 5, "second5"}, {A::Firebase, 120, ""}};
  struct Case {
    int level;
    std::optional<std::string> name;
    A flags;
    std::string token;
  } cases[] = {
      {5, "complete_level_05", A::Adjust, "first5"},
      {120, "complete_level_120", A::Firebase, ""},
      {6, std::nullopt, A::Nothing, ""},
  };
  for (const Case& c : cases) {
    const std::optional<AnalyticEvent> event = data.GetLevelReachedEvent(c.level);
    // ASSERT ends the test on a mismatch, since the lines below dereference both the event and the
    // expected name.
    ASSERT_EQ(event.has_value(), c.name.has_value()) << c.level;
    if (!event) continue;
    EXPECT_EQ(event->EventName(), *c.name);
    EXPECT_EQ(event->Affected(), c.flags);
    EXPECT_EQ(event->GetAdjustToken(), c.token);
    EXPECT_EQ(event->HasAdjustToken(), !c.token.empty());
  }
}

TEST(AnalyticEvent, NamesAndTokensAreTrimmedAndFlagsNamed) {
  const AnalyticEvent event(A::Firebase | A::Adjust, "  level_start \t", " tok123 ");
  EXPECT_EQ(event.EventName(), "level_start");
  EXPECT_EQ(event.GetAdjustToken(), "tok123");
  // The text is built from the raw name and token, so the spaces and the tab remain; the two
  // characters left of the token are a space and "t".
  EXPECT_EQ(event.ToString(), "event=  level_start \t, token= t****, target=Firebase, Adjust");
  EXPECT_EQ(DebugString(A::Nothing), "Nothing");
  EXPECT_EQ(DebugString(A::Everything), "Everything");
  EXPECT_EQ(DebugString(A::AppMetrica | A::Fifth), "AppMetrica, Fifth");
  AdShowInfo banner;
  banner.AdFormat = "Banner";
  EXPECT_TRUE(AnalyticsData::IsBannerMonetization(banner));
  // One letter longer than the format, so a mere prefix match would fail here.
  banner.AdFormat = "banners";
  EXPECT_FALSE(AnalyticsData::IsBannerMonetization(banner));
}

TEST(TrackEventBuilder, ParametersKeepTheirOrderAndTypesAndANullTextIsLeftOut) {
  Testing::Backends b;
  const AnalyticEvent event(A::Firebase, "e");
  // The cast gives the null pointer a text type. The parameter is left out, yet the event itself
  // still goes out.
  b.tracker->NewEvent(event).Add("result", static_cast<const char*>(nullptr)).Track();
  b.tracker->NewEvent(event)
      .Add("coins", 7)
      .Add("big", std::int64_t{1} << 40)
      .Add("name", std::string())
      .Add("missing", std::optional<std::string>())
      .Add("multiply_coeff", 2.5)
      .Track();
  // 1 << 40 does not fit 32 bits, so its full value shows that nothing narrows on the way. An
  // empty string is kept as "name:string=", unlike the missing optional.
  EXPECT_EQ(b.Lines(), (std::vector<std::string>{
                           "analytics event e",
                           "analytics event e coins:long=7 big:long=1099511627776 name:string= multiply_coeff:double=2.5",
                       }));
  const AnalyticParameter coins("coins", 7);
  EXPECT_EQ(coins.Type, ParameterType::Long);
  EXPECT_EQ(coins.StringValue, "7");
  EXPECT_EQ(coins.ToString(), "param=coins, value=7 [(Long)]");
}

// A locale that writes "2,5": the text of a double must not follow it.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
  char do_thousands_sep() const override { return '.'; }
};

TEST(AnalyticParameter, TheTextOfADoubleIsTheSameInEveryLocale) {
  // The new locale owns the facet and deletes it. The swap surrounds the constructors, because
  // that is where a parameter's text is made.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const AnalyticParameter coeff("multiply_coeff", 2.5);
  const AnalyticParameter big("value", 12345.125);
  // Six fixed decimals would cut this to 0.000123, so it also checks that the digits survive.
  const AnalyticParameter small("value", 0.000123456789);
  std::locale::global(previous);
  EXPECT_EQ(coeff.StringValue, "2.5");
  EXPECT_EQ(big.StringValue, "12345.125");
  EXPECT_EQ(small.StringValue, "0.000123456789");
}

}  // namespace
}  // namespace BW::Analytics
