/*
 * Runs a simulated day of loading and showing under each loading strategy and checks that loading
 * keeps going and that queues stay small. Unit signals and a per-frame status check feed one
 * progress time per independent loading loop; the longest gap found is compared with a computed
 * limit at the end. Shows are requested at fixed intervals through the selection, which empties
 * units and so keeps the loader working. Peaks of pending work are sampled each frame, since a
 * leak would show there as growth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ads/AdsTestSupport.h"
#include "ads/SequentialAdsLoader.h"
#include "engine/async/TaskScheduler.h"

namespace BW::Ads {
namespace {

using Providers::AdUnitStatus;
using Testing::LoadingRig;
using Testing::Unit;

// A day of a network that leaves 30 % of loads unfilled, answers in 0.1 to 5 s and sometimes fails
// a display, with the game asking for an interstitial every minute and a rewarded ad every three.
constexpr const char* kSoakScript = R"({"seed": 7, "default": {"fill_rate": 0.7, "error_rate": 0.2,
    "error_codes": [-5001, -1009], "latency_ms": [100, 5000], "ecpm": [1, 20], "networks": ["A", "B", "C"],
    "display_failure_rate": 0.05, "reward_rate": 0.8, "show_ms": 12000, "creative_id_ms": 200}})";
constexpr double kDay = 24 * 60 * 60;
// In seconds; has to match the upper latency_ms bound of the script, because the stall limit is
// worked out from it.
constexpr double kMaxLatency = 5;
// The day is stepped in quarter seconds: 86400 / 0.25 = 345600 steps per strategy.
constexpr double kFrame = 0.25;

// Gives five fullscreen units. In sequential mode they form four loops: the two Main interstitials
// share one, while r1, ir and rr have one each.
AdsControllerConfig SoakConfig(AdsLoadingStrategy strategy) {
  AdsControllerConfig config;
  config.adUnits.Interstitials = std::vector{Unit("i1", "i1", AdChannel::Main), Unit("i2", "i2", AdChannel::Main),
                                             Unit("ir", "ir", AdChannel::Reserve)};
  config.adUnits.RewardedAds = std::vector{Unit("r1", "r1", AdChannel::Main), Unit("rr", "rr", AdChannel::Reserve)};
  config.adUnits.Banner = Unit("banner", "b", AdChannel::Main);
  config.useReserveAdChannel = true;
  config.loadingStrategy = strategy;
  return config;
}

TEST(AdsLoadingSoak, ADayOfPatchyFillsNeverStallsAUnitNorGrowsAnything) {
  for (auto strategy : {AdsLoadingStrategy::Parallel, AdsLoadingStrategy::Sequential}) {
    SCOPED_TRACE(strategy == AdsLoadingStrategy::Parallel ? "parallel" : "sequential");
    LoadingRig rig(kSoakScript, SoakConfig(strategy));
    auto& units = rig.controller->Units();
    auto& scheduler = engine::detail::TaskScheduler::Current();
    rig.parts.loader->StartupAll(true, nullptr);

    // What loads on its own: each unit, except that a waterfall loads its group one unit at a time.
    // The time each of them last heard from the network or was shown: one that waits to load for
    // longer than the longest back-off plus a pass of the longest answers has stalled.
    std::map<const Providers::IAdUnit*, std::string> loop;
    // Units per loop, needed for the limit because a waterfall may wait for an answer from each of
    // its units in turn.
    std::map<std::string, std::size_t> loopSize;
    for (const auto& unit : units.AllFullscreenAdUnits()) {
      const bool waterfall = strategy == AdsLoadingStrategy::Sequential && unit->Channel() == AdChannel::Main;
      loop[unit.get()] = waterfall ? ToLogString(unit->Type()) + " waterfall" : unit->AdUnitId();
      ++loopSize[loop[unit.get()]];
    }
    std::map<std::string, double> lastProgress;
    std::map<std::string, double> longestWait;
    engine::ConnectionBag bag;
    std::uint64_t fills = 0, shows = 0;
    for (const auto& unit : units.AllFullscreenAdUnits()) {
      const std::string key = loop[unit.get()];
      lastProgress[key] = 0;
      // The key is captured by value because it is local to one pass of this loop, while the
      // handler is called long after.
      bag += unit->Loaded.Connect([&, key](Providers::IAdUnit&) {
        lastProgress[key] = rig.loop.Now(engine::Clock::Realtime);
        ++fills;
      });
      bag += unit->LoadFailed.Connect([&, key](Providers::IAdUnit&, const AdFailure&) {
        lastProgress[key] = rig.loop.Now(engine::Clock::Realtime);
      });
      // Connected to both Shown and ShowFailed, so shows counts failed displays too; either one
      // counts as progress.
      auto shown = [&, key](auto&, const std::string&, const AdCallbackResult&) {
        lastProgress[key] = rig.loop.Now(engine::Clock::Realtime);
        ++shows;
      };
      bag += unit->Shown.Connect(shown);
      bag += unit->ShowFailed.Connect(shown);
    }

    std::size_t mostTasks = 0, mostNetworkItems = 0, mostPendingLoads = 0;
    double nextInterstitial = 60, nextRewarded = 180;
    const auto context = Tools::AdShowContext::Interstitial("level_finish", false);
    for (double now = 0; now < kDay; now += kFrame) {
      rig.loop.Step(kFrame);
      const double time = rig.loop.Now(engine::Clock::Realtime);
      std::map<std::string, bool> satisfied;
      for (const auto& unit : units.AllFullscreenAdUnits()) {
        const auto status = unit->Status();
        // A loop is satisfied when any of its units is filled or showing: with i1 empty and i2
        // filled, the waterfall has no reason to load. The lookup also creates a false entry, so
        // unsatisfied loops are visited below as well.
        satisfied[loop[unit.get()]] |= status == AdUnitStatus::Filled || status == AdUnitStatus::Showing;
      }
      for (const auto& [key, full] : satisfied) {
        // Moving the time forward while satisfied makes a wait start when the ad is used up, not
        // when it was loaded.
        if (full) {
          lastProgress[key] = time;
        } else {
          longestWait[key] = std::max(longestWait[key], time - lastProgress[key]);
        }
      }
      if (time >= nextInterstitial) {
        // Adding to the planned time rather than to the present one keeps the rate fixed: 1440
        // interstitial requests a day, and 480 rewarded ones below.
        nextInterstitial += 60;
        auto unit = rig.parts.selection->SelectMainWithPostbid(Ad::Interstitial, context, false);
        // Reserve is asked only when the Main and postbid selection gives no unit.
        if (!unit) unit = rig.parts.selection->Select(Ad::Interstitial, AdChannel::Reserve, context, false);
        if (unit && unit->IsReady()) unit->Show("level_finish", nullptr);
      }
      if (time >= nextRewarded) {
        nextRewarded += 180;
        auto unit = rig.parts.selection->Select(Ad::Rewarded, AdChannel::Main, context, false);
        if (unit && unit->IsReady()) unit->Show("reward_multiply", nullptr);
      }
      mostTasks = std::max(mostTasks, scheduler.PendingCount());
      mostNetworkItems = std::max(mostNetworkItems, rig.network->Timeline().PendingCount());
      mostPendingLoads = std::max(mostPendingLoads, rig.network->PendingLoadCount());
    }

    for (const auto& [key, wait] : longestWait) {
      // The longest back-off, then for each unit one slowest answer and three frames of slack: 64
      // + 1 * 5.75 = 69.75 s for a single unit, 64 + 2 * 5.75 = 75.5 s for the interstitial
      // waterfall.
      EXPECT_LE(wait, 64 + static_cast<double>(loopSize[key]) * (kMaxLatency + 3 * kFrame)) << key << " stalled";
    }
    if (strategy == AdsLoadingStrategy::Parallel) {
      // The cast is unchecked and relies on the rig building the loader that matches the strategy
      // in its config.
      const auto& loader = static_cast<const Loader::ParallelAdsLoader&>(*rig.parts.loader);
      for (const auto& [id, state] : loader.States()) {
        const double delay = state.RetryBackoff.CalculateDelay();
        EXPECT_TRUE(delay >= 2 && delay <= 64) << id << " " << delay;
      }
    } else {
      for (const auto& group : static_cast<const Loader::SequentialAdsLoader&>(*rig.parts.loader).Groups()) {
        EXPECT_LE(group->WaterfallBackoff().CalculateDelay(), 64);
        EXPECT_GE(group->WaterfallBackoff().CalculateDelay(), 2);
      }
    }
    // Without these minimums, a run in which nothing loaded or showed could still meet the upper
    // limits below.
    EXPECT_GT(fills, 1000u);
    EXPECT_GT(shows, 1000u);
    // One pending wait or answer per unit and per banner refresh, a few for shows in progress.
    EXPECT_LE(mostTasks, 16u);
    EXPECT_LE(mostNetworkItems, 24u);
    // At most one load in flight for each fullscreen unit, so five here.
    EXPECT_LE(mostPendingLoads, units.AllFullscreenAdUnits().size());
    EXPECT_EQ(rig.parts.observer->SubscriptionCount(), 0u);
    EXPECT_LE(rig.network->RecentLoads().size(), sdk::mediation::kRecordLimit);
  }
}

}  // namespace
}  // namespace BW::Ads
