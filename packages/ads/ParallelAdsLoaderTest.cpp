/*
 * Checks when and in what order the loaders send their loads, using a rig that scripts each unit's
 * network answers and advances a frame loop by a given number of seconds. Each loader test builds
 * a rig, starts the loader and compares the network's recorded loads, or the report text, with
 * expected values. The parallel cases cover per-unit back-off, spread starts and the delay
 * override, and the sequential ones cover how a waterfall advances, waits and ends. One table
 * tests the back-off arithmetic alone.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/SequentialAdsLoader.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

using Testing::LoadingRig;
using Testing::Unit;

AdsControllerConfig Interstitials(std::vector<Config::AdUnitSettingsPtr> units,
                                  AdsLoadingStrategy strategy = AdsLoadingStrategy::Parallel) {
  AdsControllerConfig config;
  config.adUnits.Interstitials = std::move(units);
  // An explicitly empty rewarded list keeps the recorded loads down to the interstitials a test
  // names.
  config.adUnits.RewardedAds = std::vector<Config::AdUnitSettingsPtr>{};
  config.loadingStrategy = strategy;
  config.useReserveAdChannel = true;
  return config;
}

// When each unit's loads reached the network, relative to the first.
std::vector<std::pair<std::string, double>> LoadTimes(const LoadingRig& rig) {
  std::vector<std::pair<std::string, double>> times;
  for (const auto& load : rig.network->RecentLoads()) times.emplace_back(load.unitId, load.time);
  return times;
}

// Pairs failure i with load i + 1, the load it is expected to cause, and stops at the shorter
// list. Failures at 0 and 2 with loads at 0, 2 and 6 give gaps of 2 and 4. The lists line up only
// if each load but the last failed, so loads with another cause must be removed first.
std::vector<double> GapsAfterFailures(const std::vector<double>& failures, const std::vector<double>& loads) {
  std::vector<double> gaps;
  for (std::size_t i = 0; i + 1 < loads.size() && i < failures.size(); ++i) gaps.push_back(loads[i + 1] - failures[i]);
  return gaps;
}

// The script fails seven times, fills once, fails again and then leaves the last load unanswered,
// so no further event disturbs the gaps.
TEST(ParallelAdsLoader, FailuresBackOffExponentiallyAndAFillStartsAgainAtTheMinimum) {
  LoadingRig rig(R"({"units": {"a": {"latency_ms": 0, "loads": [
      {"kind": "fail"}, {"kind": "fail"}, {"kind": "fail"}, {"kind": "fail"}, {"kind": "fail"}, {"kind": "fail"},
      {"kind": "fail"}, {"kind": "fill"}, {"kind": "fail"}, {"kind": "never"}]}}})",
                 Interstitials({Unit("a", "a", AdChannel::Main)}));
  auto unit = std::dynamic_pointer_cast<Providers::IFullscreenAdUnit>(rig.Find("a"));
  std::vector<double> failures;
  std::vector<double> loads;
  auto failed = unit->LoadFailed.Connect(
      [&](Providers::IAdUnit&, const AdFailure&) { failures.push_back(rig.loop.Now(engine::Clock::Realtime)); });
  rig.parts.loader->StartupAll(true, nullptr);
  // The seven waits before the fill add up to 190 s, so 300 s is enough to reach it.
  rig.Run(300);
  ASSERT_TRUE(unit->IsReady());
  // Showing the ad is what triggers the ninth load. It goes out without a back-off wait and fails,
  // and that failure leads to the tenth.
  unit->Show("p", nullptr);
  rig.Run(100);
  for (const auto& [id, time] : LoadTimes(rig)) loads.push_back(time);
  // The fill's load is followed by the show, not a failure: compare the failure-driven reloads only.
  loads.erase(loads.begin() + 8);
  const auto gaps = GapsAfterFailures(failures, loads);
  // The wait doubles with each failure and stops at 64, so the seventh failure waits 64 rather
  // than 128. The final 2 shows that the fill cleared the count.
  const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64, 2};
  ASSERT_EQ(gaps.size(), expected.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1e-6) << "reload " << i;
}

TEST(ParallelAdsLoader, StartUpSpreadsTheUnitsOfAGroupAndSkipsRefusedAndPostbidUnits) {
  struct Case {
    const char* name;
    std::set<std::string> refused;
    std::vector<std::pair<std::string, double>> loads;
  };
  // Main units start 5 s apart from 0 and the reserve group has its own start delay of 3 s, so r
  // falls between a and b. When b is refused, c moves up from 10 s to 5 s.
  const Case cases[] = {
      {"all permitted", {}, {{"a", 0}, {"r", 3}, {"b", 5}, {"c", 10}}},
      {"second refused", {"b"}, {{"a", 0}, {"r", 3}, {"c", 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = Interstitials({Unit("a", "a", AdChannel::Main), Unit("b", "b", AdChannel::Main),
                                 Unit("c", "c", AdChannel::Main), Unit("r", "r", AdChannel::Reserve),
                                 Unit("p", "p", AdChannel::Postbid)});
    auto postbid = Config::PostbidConfig::Disabled();
    // Postbid is switched on so that its group is visited and the refusal of p reaches the report.
    // Were the channel disabled, StartupAll would skip the group without a line.
    postbid->Enabled = true;
    config.SetPostbid(postbid);
    LoadingRig rig(R"({"default": {"loads": [{"kind": "never"}]}})", std::move(config));
    // Permission is checked while StartupAll runs, not when a scheduled load falls due, so the
    // refusals must be set before it.
    rig.controller->refusedLoads = c.refused;
    std::string report;
    rig.parts.loader->StartupAll(true, &report);
    // The last scheduled start is at 10 s, and since no load is ever answered, only start-up loads
    // can be recorded.
    rig.Run(20);
    const auto loads = LoadTimes(rig);
    ASSERT_EQ(loads.size(), c.loads.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
      EXPECT_EQ(loads[i].first, c.loads[i].first);
      EXPECT_NEAR(loads[i].second, c.loads[i].second, 1e-6) << loads[i].first;
    }
    EXPECT_NE(report.find("\tUnit p (Postbid interstitial) status=Empty. Didn't schedule. Postbid units loading will "
                          "start when reference eCPM is ready.\n"),
              std::string::npos)
        << report;
    if (!c.refused.empty()) {
      EXPECT_NE(report.find("\tUnit b (Main interstitial) status=Empty. Didn't schedule. Refused by the test.\n"),
                std::string::npos);
    }
  }
}

TEST(ParallelAdsLoader, TheRetryDelayOverrideReachesOnlyUnitsThatAllowIt) {
  auto reserve = Unit("r", "r", AdChannel::Reserve);
  // The loader copies this flag in its constructor, so it has to be set before the rig is built.
  reserve->CanOverrideRetryDelay = true;
  LoadingRig rig(R"({"default": {"loads": [{"kind": "never"}]}})",
                 Interstitials({Unit("a", "a", AdChannel::Main), reserve}));
  rig.parts.loader->OverrideRetryDelay(5, 10);
  auto& loader = static_cast<Loader::ParallelAdsLoader&>(*rig.parts.loader);
  // Unit a does not allow the override and keeps the default minimum of 2 s.
  EXPECT_EQ(loader.States().at("a").RetryBackoff.MinDelay(), 2.0f);
  EXPECT_EQ(loader.States().at("r").RetryBackoff.MinDelay(), 5.0f);
  EXPECT_EQ(loader.States().at("r").RetryBackoff.MaxDelay(), 10.0f);
}

TEST(ExponentialBackoff, DelaysFollowThePowersOfTwoWithinTheBounds) {
  struct Case {
    float min, max;
    int failures;
    double seconds;
  };
  // With a minimum of 2 the wait is 2 to the power of the failure count, and no failures give the
  // minimum. After 500 failures the result must still be the maximum, not an overflow. A minimum
  // of 0.5 reaches 2 after two failures. If the minimum exceeds the maximum, no failures give the
  // minimum, 10, and three give the maximum, 4.
  const Case cases[] = {{2, 64, 0, 2},  {2, 64, 1, 2},  {2, 64, 2, 4},      {2, 64, 6, 64}, {2, 64, 7, 64},
                        {2, 64, 500, 64}, {0.5f, 8, 0, 0.5}, {0.5f, 8, 2, 2}, {10, 4, 0, 10}, {10, 4, 3, 4}};
  for (const auto& c : cases) {
    Tools::ExponentialBackoff backoff(c.min, c.max);
    for (int i = 0; i < c.failures; ++i) backoff.RecordFailedAttempt();
    EXPECT_EQ(backoff.CalculateDelay(), c.seconds) << c.min << ".." << c.max << " after " << c.failures;
  }
}

// Three units fail in three full rounds, and in the fourth only c fills, which makes twelve loads
// and eleven failures.
TEST(SequentialAdsLoader, AWaterfallOfNoFillsPassesAtOnceAndBacksOffAtTheTop) {
  LoadingRig rig(R"({"default": {"latency_ms": 0, "loads": [{"kind": "fail"}, {"kind": "fail"}, {"kind": "fail"},
                     {"kind": "fail"}]}, "units": {"c": {"latency_ms": 0, "loads": [{"kind": "fail"}, {"kind": "fail"},
                     {"kind": "fail"}, {"kind": "fill"}]}}})",
                 Interstitials({Unit("a", "a", AdChannel::Main), Unit("b", "b", AdChannel::Main),
                                Unit("c", "c", AdChannel::Main)},
                               AdsLoadingStrategy::Sequential));
  Utilities::ScopedLogRecording log;
  engine::ConnectionBag bag;
  std::vector<double> failures;
  for (const char* id : {"a", "b", "c"}) {
    // The three handlers append to one list, so the failures stand in the order they happened, as
    // the loads do. The bag holds the connections for the length of the test.
    bag += rig.Find(id)->LoadFailed.Connect(
        [&](Providers::IAdUnit&, const AdFailure&) { failures.push_back(rig.loop.Now(engine::Clock::Realtime)); });
  }
  rig.parts.loader->StartupAll(true, nullptr);
  rig.Run(40);
  std::vector<std::string> order;
  std::vector<double> loads;
  for (const auto& [id, time] : LoadTimes(rig)) {
    order.push_back(id);
    loads.push_back(time);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b", "c", "a", "b", "c"}));
  const auto gaps = GapsAfterFailures(failures, loads);
  // Moving on to the next unit costs no wait. Only the step from c back to a does, and it doubles
  // each round: 2, 4, then 8 s.
  const std::vector<double> expected{0, 0, 2, 0, 0, 4, 0, 0, 8, 0, 0};
  ASSERT_EQ(gaps.size(), expected.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1e-6) << "load " << i + 1;
  auto* group = static_cast<Loader::SequentialAdsLoader&>(*rig.parts.loader).Groups()[0].get();
  EXPECT_EQ(group->WaterfallBackoff().FailedAttempts(), 0) << "the fill of the current unit resets the back-off";
  bool toldTop = false;
  for (const auto& line : log.Lines()) {
    toldTop |= line.message.find("Returned back to the top of waterfall. Enforcing exponential backoff.") != std::string::npos;
  }
  EXPECT_TRUE(toldTop);
}

// Two failures with code -1009 keep the waterfall on a, each with a longer wait. The third, with
// code 204, moves it on to b, which fills.
TEST(SequentialAdsLoader, ALostConnectionRetriesTheSameUnitAndAShowRestartsAtTheTop) {
  LoadingRig rig(R"({"units": {"a": {"latency_ms": 0, "loads": [{"kind": "fail", "code": -1009},
                     {"kind": "fail", "code": -1009}, {"kind": "fail", "code": 204}, {"kind": "never"}]},
                     "b": {"latency_ms": 0, "loads": [{"kind": "fill"}, {"kind": "never"}]}}})",
                 Interstitials({Unit("a", "a", AdChannel::Main), Unit("b", "b", AdChannel::Main)},
                               AdsLoadingStrategy::Sequential));
  rig.parts.loader->StartupAll(true, nullptr);
  rig.Run(20);
  auto loads = LoadTimes(rig);
  ASSERT_EQ(loads.size(), 4u);
  // Two frames pass between a load and its failure reaching the waterfall (answer, hand-over).
  EXPECT_EQ(loads[1].first, "a");
  // The 0.2 s on top of the back-off is the two frames described above, at 0.1 s each.
  EXPECT_NEAR(loads[1].second - loads[0].second, 2 + 0.2, 1e-6);
  EXPECT_EQ(loads[2].first, "a");
  EXPECT_NEAR(loads[2].second - loads[1].second, 4 + 0.2, 1e-6);
  EXPECT_EQ(loads[3].first, "b");
  auto b = std::dynamic_pointer_cast<Providers::IFullscreenAdUnit>(rig.Find("b"));
  ASSERT_TRUE(b->IsReady());
  b->Show("p", nullptr);
  rig.Run(3);
  EXPECT_EQ(rig.network->RecentLoads().back().unitId, "a") << "the waterfall starts again from its first unit";
}

// With nobody to load, the selection must give up after one pass instead of circling through the
// refused units for good. The call is made without running the frame loop, so the whole report
// comes from that single call.
TEST(SequentialAdsLoader, AWaterfallWithEveryUnitRefusedEndsItsLoop) {
  LoadingRig rig(R"({})", Interstitials({Unit("a", "a", AdChannel::Main), Unit("b", "b", AdChannel::Main)},
                                          AdsLoadingStrategy::Sequential));
  rig.controller->refusedLoads = {"a", "b"};
  std::string report;
  rig.parts.loader->StartupGroup(Ad::Interstitial, AdChannel::Main, 0, &report);
  EXPECT_EQ(report,
            "Attempting to startup Main interstitial:\n"
            "Selecting next ad unit to load:\n"
            "\tUnit #0 a (Main interstitial) status=Empty. Skipped. Refused by the test.\n"
            "\tUnit #1 b (Main interstitial) status=Empty. Skipped. Refused by the test.\n"
            "Failed to find available units. Reset to the first one.\n"
            "No ad unit was able to load. Terminating the loop.\n");
  EXPECT_EQ(rig.network->LoadCount(), 0u);
}

}  // namespace
}  // namespace BW::Ads
