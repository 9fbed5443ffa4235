/*
 * Checks the units against a simulated network whose answers come from small JSON scripts. A test
 * scripts loads and shows, lets the frame loop run for simulated seconds, and then compares
 * status, events, callbacks and the parameters the network recorded. Most outcomes are laid out as
 * case tables run in a loop, with the case name added to failure messages. When more loads are
 * made than scripted, the last entry answers again. The final tests cover delayed loading and the
 * awaitable helpers.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdsTestSupport.h"
#include "ads/ApplovinBannerAdUnit.h"
#include "ads/ApplovinInterstitialProvider.h"
#include "ads/ApplovinRewardedAdProvider.h"
#include "ads/ScheduleLoadUtility.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

using Providers::AdUnitStatus;
using Testing::MakeNetwork;
using Testing::Unit;

// One unit of each kind over a network whose unit "u" answers as the script says.
struct UnitFixture {
  // Declared first and so destroyed last: the units keep a reference to the loop and the network
  // is attached to it.
  engine::FrameLoop loop;
  std::shared_ptr<sdk::mediation::SimMediationSdk> network;
  // The units share this object, so the timeout set in the constructor is what they read later.
  std::shared_ptr<ApplovinStaticAdsSettings> settings = std::make_shared<ApplovinStaticAdsSettings>();

  // The script is set in as the value of "u": {"loads": []} becomes {"units": {"u": {"loads":
  // []}}}.
  explicit UnitFixture(std::string_view unitScript, float creativeIdTimeout = -1)
      : network(MakeNetwork(std::string(R"({"units": {"u": )") + std::string(unitScript) + "}}")) {
    network->Attach(loop);
    settings->adReviewCreativeIdTimeout = creativeIdTimeout;
  }
  std::shared_ptr<ApplovinInterstitialProvider> Interstitial(bool autoRetry = true) {
    auto unit = ApplovinInterstitialProvider::Create(Unit("inter", "u", AdChannel::Main, autoRetry), settings, network, loop);
    unit->SetSettings(Unit("inter", "u", AdChannel::Main, autoRetry));
    return unit;
  }
  std::shared_ptr<ApplovinRewardedAdProvider> Rewarded() {
    auto unit = ApplovinRewardedAdProvider::Create(Unit("rew", "u", AdChannel::Main), settings, network, loop);
    unit->SetSettings(Unit("rew", "u", AdChannel::Main));
    return unit;
  }
  // Time moves in steps of 0.05 seconds, so measured times may be off by about a step.
  void Run(double seconds) { loop.RunFor(seconds, 0.05); }
  // With no load recorded the map is empty, and a test's lookup with at then throws.
  std::map<std::string, std::optional<std::string>> LastLoadParameters() const {
    auto loads = network->RecentLoads();
    return loads.empty() ? std::map<std::string, std::optional<std::string>>{} : loads.back().parameters;
  }
};

// An unset failure means that the unit must hold none afterwards.
struct LoadCase {
  const char* name;
  const char* load;
  bool rewarded;
  AdUnitStatus status;
  std::optional<AdFailureReason> failure;
  int loadedEvents;
  int failedEvents;
};

TEST(ApplovinUnits, EachLoadOutcomeLeavesTheStatusAndFailureOfItsKind) {
  // Codes 204 and -1009 give the same kind of reason for both families, but -5001 falls back to
  // the family's own: NotReady for interstitial, NotReadyFailed for rewarded.
  const LoadCase cases[] = {
      {"interstitial fill", R"({"kind": "fill", "revenue": 0.01})", false, AdUnitStatus::Filled, std::nullopt, 1, 0},
      {"rewarded fill", R"({"kind": "fill", "revenue": 0.01})", true, AdUnitStatus::Filled, std::nullopt, 1, 0},
      {"no fill", R"({"kind": "fail", "code": 204})", false, AdUnitStatus::Empty, AdFailureReason::NoFill, 0, 1},
      {"offline", R"({"kind": "fail", "code": -1009})", true, AdUnitStatus::Empty, AdFailureReason::NoConnection, 0, 1},
      {"interstitial error", R"({"kind": "fail", "code": -5001})", false, AdUnitStatus::Empty, AdFailureReason::NotReady, 0, 1},
      {"rewarded error", R"({"kind": "fail", "code": -5001})", true, AdUnitStatus::Empty, AdFailureReason::NotReadyFailed, 0, 1},
      {"never answers", R"({"kind": "never"})", false, AdUnitStatus::Loading, std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The latency of 300 ms leaves time to observe Loading before the answer.
    UnitFixture f(std::string(R"({"loads": [)") + c.load + R"(], "latency_ms": 300})");
    // One branch is converted by hand because the two pointer types have no common type; the other
    // then follows.
    std::shared_ptr<Providers::IFullscreenAdUnit> unit =
        c.rewarded ? std::shared_ptr<Providers::IFullscreenAdUnit>(f.Rewarded()) : f.Interstitial();
    int loaded = 0;
    int failed = 0;
    auto a = unit->Loaded.Connect([&](Providers::IAdUnit&) { ++loaded; });
    auto b = unit->LoadFailed.Connect([&](Providers::IAdUnit&, const AdFailure&) { ++failed; });
    unit->Load();
    EXPECT_EQ(unit->Status(), AdUnitStatus::Loading);
    // 0.25 seconds is still short of the 300 ms latency.
    f.Run(0.25);
    EXPECT_EQ(unit->Status(), AdUnitStatus::Loading) << "answered before its latency";
    // A long run, so that a repeated event would show in the counts and the silent case proves
    // that Loading does not end by itself.
    f.Run(60);
    EXPECT_EQ(unit->Status(), c.status);
    EXPECT_EQ(loaded, c.loadedEvents);
    EXPECT_EQ(failed, c.failedEvents);
    if (c.failure) {
      ASSERT_TRUE(unit->LastFailure());
      EXPECT_EQ(unit->LastFailure()->Reason, *c.failure);
    } else {
      EXPECT_FALSE(unit->LastFailure());
    }
    if (c.status == AdUnitStatus::Filled) {
      ASSERT_TRUE(unit->LoadedAdDetails());
      EXPECT_EQ(unit->LoadedAdDetails()->Revenue, 0.01);
      EXPECT_EQ(unit->LoadedAdDetails()->RevenueCurrency, "USD");
      EXPECT_EQ(unit->LoadedAdDetails()->Mediation, "AppLovin");
    }
  }
}

// The reason is compared only for failures; successful cases carry NotInitialized as a filler.
// Either Shown or ShowFailed is expected, as shownEvent says.
struct ShowCase {
  const char* name;
  const char* show;
  bool rewarded;
  bool success;
  AdFailureReason reason;
  bool shownEvent;
};

TEST(ApplovinUnits, EachShowOutcomeAnswersOnceAndEmptiesTheUnit) {
  // A rewarded ad closed early still raises Shown, though its result is the failure Dismissed: the
  // event tells that the ad was displayed, not that it was rewarded.
  const ShowCase cases[] = {
      {"interstitial closed", R"({"kind": "close"})", false, true, AdFailureReason::NotInitialized, true},
      {"rewarded watched", R"({"kind": "close", "rewarded": true})", true, true, AdFailureReason::NotInitialized, true},
      {"rewarded closed early", R"({"kind": "close", "rewarded": false})", true, false, AdFailureReason::Dismissed, true},
      {"display failure", R"({"kind": "display_fail", "code": -23})", false, false, AdFailureReason::FailedToDisplay, false},
      {"display failure offline", R"({"kind": "display_fail", "code": -1009})", true, false, AdFailureReason::NoConnection, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnitFixture f(std::string(R"({"loads": [{"kind": "fill"}], "shows": [)") + c.show + "]}");
    std::shared_ptr<Providers::IFullscreenAdUnit> unit =
        c.rewarded ? std::shared_ptr<Providers::IFullscreenAdUnit>(f.Rewarded()) : f.Interstitial();
    unit->Load();
    f.Run(1);
    ASSERT_TRUE(unit->IsReady());
    std::vector<AdCallbackResult> answers;
    int shown = 0;
    int showFailed = 0;
    auto a = unit->Shown.Connect([&](auto&, const std::string& placement, const AdCallbackResult&) {
      EXPECT_EQ(placement, "level_finish");
      ++shown;
    });
    auto b = unit->ShowFailed.Connect([&](auto&, const std::string&, const AdCallbackResult&) { ++showFailed; });
    unit->Show("level_finish", [&](const AdCallbackResult& result) { answers.push_back(result); });
    // Showing is set within the call, before the network has reported the display.
    EXPECT_EQ(unit->Status(), AdUnitStatus::Showing);
    f.Run(5);
    // Five seconds have passed, so a second answer would be counted too.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Success, c.success);
    if (!c.success) {
      EXPECT_EQ(answers[0].Failure.Reason, c.reason);
    }
    EXPECT_EQ(shown, c.shownEvent ? 1 : 0);
    EXPECT_EQ(showFailed, c.shownEvent ? 0 : 1);
    EXPECT_EQ(unit->Status(), AdUnitStatus::Empty);
    // Both families are asked because the cases use either one under the same id.
    EXPECT_FALSE(f.network->Interstitials.IsReady("u") || f.network->RewardedAds.IsReady("u")) << "the ad was consumed";
  }
}

TEST(ApplovinUnits, EveryNetworkEventReachesTheUnitOnTheMainThreadOnly) {
  // Three loads are made from two entries: a failure, a fill, and the fill again. The first show
  // closes with a click, the second fails to display.
  UnitFixture f(R"({"loads": [{"kind": "fail", "code": 204}, {"kind": "fill", "revenue": 0.02}],
                    "shows": [{"kind": "close", "click": true, "creative_id_ms": 0}, {"kind": "display_fail"}]})");
  auto unit = f.Rewarded();
  const auto main = std::this_thread::get_id();
  std::vector<std::string> seen;
  auto note = [&](const char* event) {
    // Listeners run inside the queue's drain, so the thread they see must be the test's own.
    EXPECT_EQ(std::this_thread::get_id(), main) << event;
    seen.push_back(event);
  };
  engine::ConnectionBag bag;
  bag += unit->Loaded.Connect([&](Providers::IAdUnit&) { note("loaded"); });
  bag += unit->LoadFailed.Connect([&](Providers::IAdUnit&, const AdFailure&) { note("load failed"); });
  bag += unit->RevenuePaid.Connect([&](const Info::RevenuePaidInfo&) { note("revenue"); });
  bag += unit->Clicked.Connect([&](const Info::ClickInfo&) { note("click"); });
  bag += unit->Shown.Connect([&](auto&, const std::string&, const AdCallbackResult&) { note("shown"); });
  bag += unit->ShowFailed.Connect([&](auto&, const std::string&, const AdCallbackResult&) { note("show failed"); });
  // The network answers on its own thread; the unit's state moves only in the main queue's drain.
  double now = 0;
  // A hand-moved clock separates the network's answer from the queue's drain, so the state between
  // the two can be checked.
  f.network->Timeline().SetClock([&now] { return now; });
  auto answer = [&] {
    // Ten seconds is well past the delays in this script.
    now += 10;
    f.network->Timeline().Pump();
  };
  unit->Load();
  answer();
  // The answer is queued by now, but the unit must not change until the drain below.
  EXPECT_EQ(unit->Status(), AdUnitStatus::Loading) << "state changed on the network's thread";
  EXPECT_FALSE(unit->LastFailure());
  f.loop.DrainMainQueue();
  EXPECT_EQ(unit->Status(), AdUnitStatus::Empty);
  // The first round goes through revenue, click and close, the second ends in the display failure.
  for (int step = 0; step < 2; ++step) {
    unit->Load();
    answer();
    f.loop.DrainMainQueue();
    // A show without a callback is allowed; its outcome is still seen through the events.
    unit->Show("p", nullptr);
    answer();
    f.loop.DrainMainQueue();
  }
  // The order matters as well as the content: revenue and click come before the close, and the
  // failed display brings neither.
  EXPECT_EQ(seen, (std::vector<std::string>{"load failed", "loaded", "revenue", "click", "shown", "loaded", "show failed"}));
}

TEST(ApplovinUnits, EachLoadSendsTheFloorAndTheAutoRetryFlag) {
  struct Case {
    const char* name;
    std::optional<double> floor;
    bool settingsAutoRetry;
    // Two levels: the outer one unset means OverrideAutoRetry is not called, the inner one unset
    // means it is called with no value.
    std::optional<std::optional<bool>> overrideValue;  // unset: never overridden
    std::optional<std::string> sentFloor;
    std::string sentDisableAutoRetries;
  };
  // The floor is sent per thousand: 0.0123 becomes "12.3", and 0.0154321, which is 15.4321 per
  // thousand, becomes "15.43".
  const Case cases[] = {
      {"no floor", std::nullopt, true, std::nullopt, std::nullopt, "false"},
      {"floor one decimal", 0.0123, true, std::nullopt, "12.3", "false"},
      {"floor rounded to cents", 0.0154321, true, std::nullopt, "15.43", "false"},
      // Without an override the settings decide, so a unit configured without auto-retry says so.
      {"settings without auto-retry", std::nullopt, false, std::nullopt, std::nullopt, "true"},
      {"override on", std::nullopt, false, std::optional<bool>(true), std::nullopt, "false"},
      {"override off", std::nullopt, true, std::optional<bool>(false), std::nullopt, "true"},
      {"override handed back", std::nullopt, false, std::optional<bool>(), std::nullopt, "true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The load is left unanswered, since only the parameters sent with it are of interest.
    UnitFixture f(R"({"loads": [{"kind": "never"}]})");
    auto unit = f.Interstitial(c.settingsAutoRetry);
    unit->SetPriceFloor(c.floor);
    if (c.overrideValue) unit->OverrideAutoRetry(*c.overrideValue);
    unit->Load();
    auto parameters = f.LastLoadParameters();
    // The lookup throws when the key is missing, so even an unset floor must have been sent.
    EXPECT_EQ(parameters.at("jC7Fp"), c.sentFloor);
    EXPECT_EQ(parameters.at("disable_auto_retries"), c.sentDisableAutoRetries);
  }
}

TEST(ApplovinUnits, ASecondShowHandsTheFirstCallerBusyAndAFilledUnitIgnoresLoads) {
  // The first show stays open, so its callback is still waiting when the second show begins.
  UnitFixture f(R"({"loads": [{"kind": "fill"}], "shows": [{"kind": "never_close"}, {"kind": "close"}]})");
  auto unit = f.Interstitial();
  unit->Load();
  f.Run(1);
  // The unit is Filled, so this request must not reach the network; the count stays at one.
  unit->Load();
  EXPECT_EQ(f.network->LoadCount(), 1u);
  // The network keeps the first ad on screen; a second ready ad takes its place.
  std::vector<AdCallbackResult> first, second;
  unit->Show("a", [&](const AdCallbackResult& r) { first.push_back(r); });
  f.Run(1);
  // Asked of the network directly, because the unit is Showing and its own Load would return at
  // once.
  f.network->Interstitials.Load("u");
  f.Run(1);
  // This call answers the first caller with Busy, and the close that follows answers only the
  // second.
  unit->Show("b", [&](const AdCallbackResult& r) { second.push_back(r); });
  f.Run(3);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Failure.Reason, AdFailureReason::Busy);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].Success);
}

TEST(ApplovinUnits, ANotReadyShowAnswersAtOnceWithTheLastFailure) {
  UnitFixture f(R"({"loads": [{"kind": "fail", "code": 204}]})");
  auto unit = f.Rewarded();
  std::vector<AdCallbackResult> answers;
  // Nothing has failed yet, so the answer is the general NotReady.
  unit->Show("p", [&](const AdCallbackResult& r) { answers.push_back(r); });
  unit->Load();
  f.Run(1);
  // After the load failed with code 204 the same call reports NoFill. Neither call is followed by
  // a run, so both answers must come inside Show.
  unit->Show("p", [&](const AdCallbackResult& r) { answers.push_back(r); });
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].Failure.Reason, AdFailureReason::NotReady);
  EXPECT_EQ(answers[1].Failure.Reason, AdFailureReason::NoFill);
  EXPECT_EQ(unit->Status(), AdUnitStatus::Empty);
}

TEST(ApplovinUnits, RevenueCarriesTheWaterfallAndWaitsForTheCreativeIdOnce) {
  struct Case {
    const char* name;
    float timeout;
    const char* show;
    // Unset: no revenue event may come at all.
    std::optional<double> raisedAfter;
    std::optional<std::string> creativeId;
  };
  // Without a wait the event comes at once. A timeout of 2 delays it by two seconds when no id
  // arrives, but not when the id came first. The ads close after five seconds and the test runs
  // four, so the placement is still set in each case.
  const Case cases[] = {
      {"no wait", -1, R"({"kind": "close", "after_ms": 5000})", 0.0, std::nullopt},
      {"waits two seconds", 2, R"({"kind": "close", "after_ms": 5000})", 2.0, std::nullopt},
      {"id known first", 2, R"({"kind": "close", "after_ms": 5000, "creative_id_ms": 0})", 0.0, "creative-A"},
      {"unknown revenue", -1, R"({"kind": "close", "after_ms": 5000, "revenue_unknown": true})", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnitFixture f(std::string(R"({"loads": [{"kind": "fill", "revenue": 0.03, "network": "A", "latency_ms": 500,
                    "responses": [{"network": "B", "latency_ms": 120}, {"network": "A", "latency_ms": 340},
                                  {"network": "C", "latency_ms": 340}]}], "shows": [)") + c.show + "]}",
                  c.timeout);
    auto unit = f.Interstitial();
    unit->Load();
    // One second covers the 500 ms latency of the load.
    f.Run(1);
    std::vector<std::pair<double, Info::RevenuePaidInfo>> paid;
    auto connection = unit->RevenuePaid.Connect(
        [&](const Info::RevenuePaidInfo& info) { paid.emplace_back(f.loop.Now(engine::Clock::Realtime), info); });
    // Measured on real time, the clock that the wait itself uses.
    const double shownAt = f.loop.Now(engine::Clock::Realtime);
    unit->Show("level_finish", nullptr);
    f.Run(4);
    if (!c.raisedAfter) {
      EXPECT_TRUE(paid.empty());
      continue;
    }
    ASSERT_EQ(paid.size(), 1u);
    // The tolerance allows for about two loop steps of 0.05 seconds.
    EXPECT_NEAR(paid[0].first - shownAt, *c.raisedAfter, 0.11);
    const auto& info = paid[0].second;
    EXPECT_EQ(info.Revenue, 0.03);
    EXPECT_EQ(info.Currency, "USD");
    EXPECT_EQ(info.Placement, "level_finish");
    EXPECT_EQ(info.AdReviewCreativeId, c.creativeId);
    // 500 is the latency of the whole load and 340 that of the response from A, the network that
    // filled it.
    EXPECT_EQ(info.WaterfallInfo, Info::RevenueWaterfallInfo("sim_waterfall", "", 500, "A", 340));
  }
}

TEST(ApplovinUnits, RewardedLoadCallbacksWaitForTheNextFillOrStopLoading) {
  UnitFixture f(R"({"loads": [{"kind": "fail", "code": 204}, {"kind": "fill"}, {"kind": "never"}]})");
  auto unit = f.Rewarded();
  std::vector<std::string> calls;
  // This call starts the load; the next one finds the unit Loading and only adds its callback to
  // the queue.
  unit->Load([&](const AdCallbackResult& r) { calls.push_back(r.Success ? "first ok" : "first fail"); });
  unit->Load([&](const AdCallbackResult& r) { calls.push_back(r.Success ? "second ok" : "second fail"); });
  f.Run(1);
  EXPECT_TRUE(calls.empty()) << "a failed load calls nobody";
  // A load without a callback still serves those waiting, in the order they were queued.
  unit->Load();
  f.Run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second ok"}));
  // The unit remains Filled, so only the debug switch can make it report not ready.
  unit->SetNotReadyDebug(true);
  EXPECT_FALSE(unit->IsReady());
  // Since the unit is Filled no load starts, and the callback waits until StopLoading answers it
  // with Timeout.
  unit->Load([&](const AdCallbackResult& r) { calls.push_back(r.Failure.Reason == AdFailureReason::Timeout ? "timeout" : "?"); });
  unit->StopLoading();
  EXPECT_EQ(calls.back(), "timeout");
}

TEST(ApplovinUnits, TheBannerIsCreatedOnceRefreshesItselfAndSendsOnlyAnEarlyFloor) {
  engine::FrameLoop loop;
  // The first load fills and the refresh after 30 seconds fails.
  auto network = MakeNetwork(R"({"banner_refresh_seconds": 30,
      "units": {"b": {"loads": [{"kind": "fill", "network": "A"}, {"kind": "fail", "code": 204}]}}})");
  network->Attach(loop);
  auto settings = std::make_shared<ApplovinStaticAdsSettings>();
  auto banner = Providers::ApplovinBannerAdUnit::Create(Unit("banner", "b", AdChannel::Main), settings, network, loop);
  // Set before creation, so this is the floor that the network gets.
  banner->SetPriceFloor(0.002);
  int loaded = 0;
  std::vector<std::string> failedPlacements;
  auto a = banner->Loaded.Connect([&](Providers::IAdUnit&) { ++loaded; });
  auto b = banner->BannerLoadFailed.Connect(
      [&](auto&, const std::string& placement, const AdCallbackResult&) { failedPlacements.push_back(placement); });
  banner->Load();
  EXPECT_EQ(banner->Status(), AdUnitStatus::Filled) << "filled at creation";
  banner->Show("gameplay_bottom");
  // Too late to be sent: the value is stored, but the second Load returns before using it.
  banner->SetPriceFloor(0.5);
  banner->Load();
  // Forty seconds take in the refresh at 30 but not a further one at 60, which gives one fill and
  // one failure.
  loop.RunFor(40, 0.1);
  EXPECT_EQ(network->Banners.CreateCount("b"), 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failedPlacements, std::vector<std::string>{"gameplay_bottom"});
  EXPECT_EQ(banner->Status(), AdUnitStatus::Showing) << "a failed refresh keeps the banner shown";
  // 0.002 is "2" per thousand. The refresh carries it as well, so the later 0.5 has not got
  // through.
  for (const auto& load : network->RecentLoads()) EXPECT_EQ(load.parameters.at("jC7Fp"), "2");

  struct Rate {
    double seconds;
    const char* text;
  };
  // The two halves go to their even neighbours, one down and one up.
  for (auto [seconds, text] : {Rate{30.5, "30"}, Rate{31.5, "32"}, Rate{45, "45"}}) {
    banner->SetRefreshRate(seconds);
    // Fifty seconds is longer than the largest interval here, so a refresh takes place and records
    // the new value.
    loop.RunFor(50, 0.5);
    EXPECT_EQ(network->RecentLoads().back().parameters.at("ad_refresh_seconds"), text) << seconds;
  }
}

}  // namespace
}  // namespace BW::Ads

namespace BW::Ads {
namespace {

TEST(ScheduleLoad, OnlyAnEmptyUnitWaitsAndTheFirstDelayStands) {
  struct Case {
    const char* name;
    double first;
    std::optional<double> second;
    bool filledFirst;
    // Times in seconds of the loads the network should have recorded.
    std::vector<double> loadsAt;
    bool sawScheduled;
  };
  // The second request asks for one second while three are already running, and the only load
  // comes at 3. For the filled unit the list holds just the load that filled it.
  const Case cases[] = {
      {"zero delay loads at once", 0, std::nullopt, false, {0}, false},
      {"a second request is ignored", 3, 1, false, {3}, true},
      {"a filled unit ignores it", 3, std::nullopt, true, {0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnitFixture f(R"({"loads": [{"kind": "fill"}, {"kind": "never"}], "latency_ms": 0})");
    auto unit = f.Interstitial();
    if (c.filledFirst) {
      unit->Load();
      f.Run(0.5);
      ASSERT_EQ(unit->Status(), AdUnitStatus::Filled);
    }
    const double start = f.loop.Now(engine::Clock::Realtime);
    unit->ScheduleLoad(c.first);
    // Checked straight after the call: a zero delay must skip the scheduled status altogether.
    EXPECT_EQ(unit->Status() == AdUnitStatus::LoadingScheduled, c.sawScheduled);
    if (c.second) unit->ScheduleLoad(*c.second);
    f.Run(10);
    std::vector<double> loads;
    // The load that filled the unit came before start, so its time is compared from the loop's
    // beginning.
    for (const auto& load : f.network->RecentLoads()) loads.push_back(load.time - (c.filledFirst ? 0 : start));
    ASSERT_EQ(loads.size(), c.loadsAt.size());
    for (std::size_t i = 0; i < loads.size(); ++i) EXPECT_NEAR(loads[i], c.loadsAt[i], 1e-6);
  }
}

TEST(AdUnitExtensions, AwaitedCallbacksKeepTheFirstResultAndLogDetailsGrowWithTheFill) {
  engine::FrameLoop loop;
  auto unit = std::make_shared<Testing::FakeInterstitial>(Unit("i", "i", AdChannel::Reserve));
  // The text gains the network once an ad is there, and the revenue only when its value is known.
  EXPECT_EQ(Providers::GetLogDetails(*unit), "type=interstitial, channel=reserve");
  unit->Fill(std::nullopt);
  EXPECT_EQ(Providers::GetLogDetails(*unit), "type=interstitial, channel=reserve, network=Net");
  unit->Fill(0.012);
  EXPECT_EQ(Providers::GetLogDetails(*unit), "type=interstitial, channel=reserve, network=Net, revenue=0.012 USD");

  struct Answering final : Providers::IAdsProvider {
    bool SupportsReserveAdChannel(Ad) const override { return true; }
    // Answers twice with different results, which shows that the awaited task keeps the first and
    // ignores the second.
    void Initialize(const AdsControllerConfig&, std::function<void(bool)> callback) override {
      callback(false);
      callback(true);
    }
    std::shared_ptr<Providers::IInterstitialAdUnit> CreateInterstitialAdUnit(const Config::AdUnitSettingsPtr&) override {
      return nullptr;
    }
    std::shared_ptr<Providers::IRewardedAdUnit> CreateRewardedAdUnit(const Config::AdUnitSettingsPtr&) override {
      return nullptr;
    }
    std::shared_ptr<Providers::IBannerAdUnit> CreateBannerAdUnit(const Config::AdUnitSettingsPtr&) override {
      return nullptr;
    }
    void OpenDebugMenu() override {}
    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void SetIsAgeRestrictedUser(bool) override {}
  };
  auto started = Providers::InitializeAsync(std::make_shared<Answering>(), AdsControllerConfig());
  // The provider answers inside Initialize, so the task is finished without running a loop.
  ASSERT_TRUE(started.IsCompleted());
  EXPECT_FALSE(started.Result());
  auto shown = Providers::ShowAsync(unit, "p");
  // The fake unit also answers within its Show, so no frame has to pass.
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.Result().Success);
}

}  // namespace
}  // namespace BW::Ads
