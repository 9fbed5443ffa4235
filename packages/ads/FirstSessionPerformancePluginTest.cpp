/*
 * Drives the plugin with three probe interstitials, one per channel, and compares the analytics
 * lines it produces. The observer's subscription count shows whether waits are open: three after
 * enabling in session 1, none in other sessions or after a relayed fill. Each case builds a fresh
 * rig, so no wait or event carries over.
 */
#include "ads/FirstSessionPerformancePlugin.h"

#include <gtest/gtest.h>

#include "ads/AdsPluginTestSupport.h"
#include "analytics/AnalyticsTestBackends.h"

namespace BW::Ads::PerformanceTracking {
namespace {

using Testing::ProbeInterstitial;
using Lines = std::vector<std::string>;

Analytics::AnalyticsData FirstInterData() {
  Analytics::AnalyticsData data;
  data.eventFirstInterstitialSave = Analytics::AnalyticEvent(Analytics::AffectedAnalytics::Firebase, "first_inter");
  return data;
}

struct PluginRig {
  Testing::PluginHostController host;
  Analytics::Testing::Backends analytics{FirstInterData()};
  std::shared_ptr<ProbeInterstitial> main = Testing::AddUnit<ProbeInterstitial>(host, "m", "Main-1", AdChannel::Main);
  std::shared_ptr<ProbeInterstitial> reserve = Testing::AddUnit<ProbeInterstitial>(host, "r", "Res-1", AdChannel::Reserve);
  std::shared_ptr<ProbeInterstitial> postbid = Testing::AddUnit<ProbeInterstitial>(host, "p", "Post-1", AdChannel::Postbid);
  // Declared after the host and the analytics because its initializer uses both, and members are
  // built in declaration order.
  std::shared_ptr<FirstSessionPerformancePlugin> plugin =
      std::make_shared<FirstSessionPerformancePlugin>(host, *analytics.tracker);
  explicit PluginRig(std::int32_t session) {
    // Must come before Enable, which reads the session once to decide whether to start waiting.
    host.SessionValues().SetSession(session);
    host.RegisterPlugin(plugin);
    plugin->Enable();
  }
  Lines Events() const { return analytics.Lines(); }
};

// Revenue is passed as text to match the printed form exactly. For example, "0" and "Post-1"
// expect value 0, ad_source Net-Post-1 and ad_unit_name Post-1.
std::string Event(const std::string& revenue, const std::string& unit) {
  return "analytics event first_inter value:double=" + revenue + " currency:string=USD ad_source:string=Net-" + unit +
         " ad_unit_name:string=" + unit + " mediation:string=AppLovin";
}

TEST(FirstSessionPerformancePlugin, TheFirstFillOfTheFirstSessionIsReportedOnceNamingTheFirstFilledUnit) {
  using P = PluginRig;
  // Pointers to the rig's unit members, so each case names units before the rig exists.
  const auto cases = std::vector<std::tuple<const char*, std::vector<std::shared_ptr<ProbeInterstitial> P::*>,
                                            std::shared_ptr<ProbeInterstitial> P::*, std::optional<double>, std::string>>{
      {"a main fill", {}, &P::main, 0.012, Event("0.012", "Main-1")},
      {"a reserve fill ends the wait", {}, &P::reserve, 0.02, Event("0.02", "Res-1")},
      {"a main unit filled meanwhile is named first", {&P::main}, &P::reserve, 0.02, Event("0.02", "Main-1")},
      {"reserve before postbid", {&P::postbid}, &P::reserve, 0.02, Event("0.02", "Res-1")},
      {"no revenue reports 0", {}, &P::postbid, std::nullopt, Event("0", "Post-1")},
  };
  for (const auto& [name, quiet, relayed, revenue, expected] : cases) {
    SCOPED_TRACE(name);
    PluginRig rig(1);
    EXPECT_EQ(rig.host.LoadingObserver()->SubscriptionCount(), 3u);
    // Fill alone changes the unit but does not end the wait; host.Filled does that. So with main
    // filled quietly and reserve relayed, the search meets main first and the event names Main-1.
    for (auto member : quiet) (rig.*member)->Fill(revenue);
    (rig.*relayed)->Fill(revenue);
    rig.host.Filled(*(rig.*relayed));
    EXPECT_EQ(rig.Events(), Lines{expected});
    // The other two waits ended with the first.
    EXPECT_EQ(rig.host.LoadingObserver()->SubscriptionCount(), 0u);
    // No wait is left to hear this second fill, so the count of events stays at one.
    rig.host.Filled(*rig.main);
    EXPECT_EQ(rig.Events().size(), 1u) << "only the first fill is reported";
  }
}

TEST(FirstSessionPerformancePlugin, LaterSessionsWaitForNothing) {
  // Session 0 shows that the number must be exactly 1, not merely below 2.
  for (std::int32_t session : {0, 2, 7}) {
    SCOPED_TRACE(session);
    PluginRig rig(session);
    EXPECT_EQ(rig.host.LoadingObserver()->SubscriptionCount(), 0u);
    rig.main->Fill(0.01);
    rig.host.Filled(*rig.main);
    EXPECT_TRUE(rig.Events().empty());
  }
}

TEST(FirstSessionPerformancePlugin, APluginGoneBeforeAnyFillSendsNothingAndItsWaitsEndAtTheFill) {
  PluginRig rig(1);
  // The rig's own reference has to go as well, or the destructor would not run and clear the flag
  // before the fill.
  rig.host.UnregisterPlugin(rig.plugin);
  rig.plugin.reset();
  rig.main->Fill(0.01);
  rig.host.Filled(*rig.main);
  EXPECT_TRUE(rig.Events().empty());
  // The coroutine cancels its other waits before it tests the flag, so none outlives this fill.
  EXPECT_EQ(rig.host.LoadingObserver()->SubscriptionCount(), 0u);
}

}  // namespace
}  // namespace BW::Ads::PerformanceTracking
