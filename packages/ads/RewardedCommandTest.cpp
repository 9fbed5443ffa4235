/*
 * Checks the rewarded waterfall by comparing the ordered list of listener and callback calls with
 * an expected one. A CommandRig supplies the fake units, the frame loop, the timeout source and
 * the busy area, and a test sets up its units and their show results before it starts the command.
 * The table holds the cases that finish inside Execute without a frame. The tests after it step
 * the loop up to the limit or a fill, look at the area from inside the callback, and run the
 * variant with a double interstitial fallback.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsCommandTestSupport.h"
#include "ads/MultiUnitInterstitialCommand.h"

namespace BW::Ads {
namespace {

using Testing::CommandRig;
using Testing::Failed;
using Testing::FakeRewarded;
using Calls = std::vector<std::string>;
using Flags = RewardedCommand::StrategyFlags;

// `limit` becomes the load limit and `online` the answer of the reachability function. `expected`
// is compared whole, so an extra, missing or reordered call fails the case.
struct Case {
  const char* name;
  Flags flags;
  std::optional<double> limit;
  bool online;
  std::function<void(CommandRig&)> setUp;
  Calls expected;
};

TEST(RewardedCommand, WalksItsWaterfallToTheFirstSuccessfulShowAndCallsBackWhileStillBusy) {
  const Case cases[] = {
      {"already loaded", Flags::FallbackToReserve, 10, true,
       [](CommandRig& rig) { rig.Rewarded("m", AdChannel::Main); },
       {"step LoadMainRewarded m", "load started", "load ended", "step ShowMainRewarded m", "will show",
        "success m Completed", "callback Completed busy"}},
      {"dismissed ends the chain", Flags::FallbackToReserve | Flags::FallbackToInterstitials, 10, true,
       [](CommandRig& rig) {
         // A queued result is what the unit's show answers; with none queued the show completes.
         // The reserve and the main interstitial are ready here, so their absence from the calls
         // proves that a dismissal ends the chain.
         rig.Rewarded("m", AdChannel::Main)->showResults.push_back(AdCallbackResult::Dismissed());
         rig.Rewarded("r", AdChannel::Reserve);
         rig.Interstitial("i", AdChannel::Main);
       },
       {"step LoadMainRewarded m", "load started", "load ended", "step ShowMainRewarded m", "will show",
        "success m Dismissed", "callback Dismissed busy"}},
      {"offline: NoConnection at once, then the loaded reserve", Flags::FallbackToReserve, 10, false,
       [](CommandRig& rig) {
         // Not ready, because a loaded unit would return before the connection is looked at.
         rig.Rewarded("m", AdChannel::Main, false);
         rig.Rewarded("r", AdChannel::Reserve);
       },
       {"step LoadMainRewarded m", "load started", "error rewarded m NoConnection", "load ended",
        "step ShowReserveRewarded r", "will show", "success r Completed", "callback Completed busy"}},
      {"limit 0: NotReady at once, then the interstitial fallback shows", Flags::FallbackToInterstitials, 0, true,
       [](CommandRig& rig) {
         rig.Rewarded("m", AdChannel::Main, false);
         rig.Interstitial("i", AdChannel::Main);
       },
       {"step LoadMainRewarded m", "load started", "error rewarded m NotReady", "load ended",
        "step ShowMainInterstitial i", "will show", "success i Completed", "callback Completed busy"}},
      {"a failed fallback keeps the earlier failure", Flags::FallbackToReserve | Flags::FallbackToInterstitials, 0,
       true,
       [](CommandRig& rig) {
         // The limit of 0 fails the main unit with NotReady, and this stays the final reason
         // although the fallbacks later fail with FailedToDisplay and NoFill. "will show" is
         // expected once, at the first real show.
         rig.Rewarded("m", AdChannel::Main, false);
         rig.Rewarded("r", AdChannel::Reserve)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
         rig.Interstitial("i", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::NoFill));
         // Not ready, so it is announced as a step and fails with NotReady without being shown.
         rig.Interstitial("ri", AdChannel::Reserve, false);
       },
       {"step LoadMainRewarded m", "load started", "error rewarded m NotReady", "load ended",
        "step ShowReserveRewarded r", "will show", "error rewarded r FailedToDisplay", "step ShowMainInterstitial i",
        "error interstitial i NoFill", "step ShowReserveInterstitial ri", "error interstitial ri NotReady",
        "fail NotReady", "callback NotReady busy"}},
      {"a failed main show moves on to the reserve", Flags::FallbackToReserve, 10, true,
       [](CommandRig& rig) {
         // The load succeeds and only the show fails, so the reserve follows. Its show adds no
         // second "will show".
         rig.Rewarded("m", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
         rig.Rewarded("r", AdChannel::Reserve);
       },
       {"step LoadMainRewarded m", "load started", "load ended", "step ShowMainRewarded m", "will show",
        "error rewarded m FailedToDisplay", "step ShowReserveRewarded r", "success r Completed",
        "callback Completed busy"}},
      {"no main unit", Flags::None, 10, true, [](CommandRig&) {},
       {"step LoadMainRewarded none", "load started", "error rewarded none NotReady", "load ended", "fail NotReady",
        "callback NotReady busy"}},
      {"postbid first when flagged", Flags::UsePostbid, 10, true,
       [](CommandRig& rig) {
         // Ready but never reached: the postbid success skips even the main load step.
         rig.Rewarded("m", AdChannel::Main);
         rig.Rewarded("p", AdChannel::Postbid);
       },
       {"step ShowPostbidRewarded p", "will show", "success p Completed", "callback Completed busy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRig rig;
    c.setUp(rig);
    RewardedCommand command(rig.controller.Units(), rig.listener, rig.timeout, rig.area, c.limit, "hint_bulb", c.flags,
                            rig.listener.Callback(), [online = c.online] { return online; });
    auto run = command.Execute();
    // No case waits for a fill, so the run has to be finished before any frame is stepped.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(rig.listener.calls, c.expected);
    EXPECT_FALSE(rig.area.IsInArea());
    // The cast gives null in the case without a main unit, which skips the check.
    if (auto main = std::dynamic_pointer_cast<FakeRewarded>(Commands::FirstOf(rig.controller.Units().MainRewardedAd))) {
      EXPECT_EQ(main->loads, 0) << "nothing of these loads";
    }
  }
}

TEST(RewardedCommand, WithoutAFillTheLoadStopsAtTheLimitOfScaledTime) {
  CommandRig rig;
  // At half speed a frame of 0.1 s adds 0.05 s of scaled time, so the limit of 10 s is reached on
  // the 200th frame.
  rig.loop.SetTimeScale(0.5f);
  auto main = rig.Rewarded("m", AdChannel::Main, false);
  // No reachability function is passed, which counts as reachable, so the load does start.
  RewardedCommand command(rig.controller.Units(), rig.listener, rig.timeout, rig.area, 10, "hint_bulb", Flags::None,
                          rig.listener.Callback());
  auto run = command.Execute();
  EXPECT_EQ(main->loads, 1);
  for (int frame = 0; frame < 199; ++frame) rig.loop.Step(0.1);
  ASSERT_FALSE(run.IsCompleted()) << "19.9 s unscaled are 9.95 s of game time";
  EXPECT_EQ(rig.listener.calls, (Calls{"step LoadMainRewarded m", "load started"}));
  rig.loop.Step(0.1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(main->stopLoadings, 1);
  // StopLoading must also release the waiting load, or it would stay pending in the unit after the
  // command has ended.
  EXPECT_TRUE(main->waiting.empty());
  EXPECT_EQ(rig.listener.calls,
            (Calls{"step LoadMainRewarded m", "load started", "error rewarded m Timeout", "load ended", "fail Timeout",
                   "callback Timeout busy"}));
  EXPECT_FALSE(rig.timeout.IsTimedOut()) << "reset for the next request";
}

TEST(RewardedCommand, AFillWithinTheLimitIsShownAndTheLimitNoLongerRuns) {
  CommandRig rig;
  auto main = rig.Rewarded("m", AdChannel::Main, false);
  RewardedCommand command(rig.controller.Units(), rig.listener, rig.timeout, rig.area, 10, "hint_bulb", Flags::None,
                          rig.listener.Callback());
  auto run = command.Execute();
  rig.loop.RunFor(4, 0.1);
  // The fill comes after 4 s of the 10 s limit and resumes the command directly: the run is
  // complete without another frame.
  main->Fill(0.02);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(rig.listener.calls.back(), "callback Completed busy");
  // No elapsed time means that the timer was reset as soon as the load had ended.
  EXPECT_FALSE(rig.timeout.Elapsed().has_value());
  // Takes the total to 14 s, beyond the limit, to show that a late timeout does not stop the unit.
  rig.loop.RunFor(10, 0.1);
  EXPECT_EQ(main->stopLoadings, 0);
}

TEST(RewardedCommand, ARequestFromInsideTheCallbackFindsTheAreaHeld) {
  CommandRig rig;
  rig.Rewarded("m", AdChannel::Main);
  bool busyInside = false;
  // Reads the area during the callback; the checks below then find it released once the run is
  // over.
  RewardedCommand command(rig.controller.Units(), rig.listener, rig.timeout, rig.area, 10, "hint_bulb", Flags::None,
                          [&](const AdCallbackResult&) { busyInside = rig.area.IsInArea(); });
  auto run = command.Execute();
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_TRUE(busyInside);
  EXPECT_FALSE(rig.area.IsInArea());
}

// The limit of 0 fails the main unit at once. One main and one second interstitial, with no
// postbid flag, select the single-unit double command; the first show fails and the second
// succeeds. The calls hold no "will show", since the relay forwards steps, errors and the curtain
// but has no such event.
TEST(RewardedCommand, ADoubleInterstitialFallbackRecoversWithTheUnitOfItsLastStep) {
  CommandRig rig;
  rig.Rewarded("m", AdChannel::Main, false);
  rig.Interstitial("i", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
  rig.Interstitial("s", AdChannel::SecondInter);
  RewardedWithDoubleInterstitialFallbackCommand command(
      rig.controller.Units(), rig.selection, rig.listener, rig.listener, rig.timeout, rig.area, 0, "hint_bulb",
      Flags::FallbackToInterstitials | Flags::UseDoubleInterstitials, InterstitialCommand::StrategyFlags::None,
      rig.listener.Callback());
  auto run = command.Execute();
  rig.loop.Step(0.1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(rig.listener.calls,
            (Calls{"step LoadMainRewarded m", "load started", "error rewarded m NotReady", "load ended", "curtain up",
                   "step ShowDoubleInterstitialSubstep i", "error interstitial i FailedToDisplay",
                   "step ShowDoubleInterstitialSubstep s", "curtain down", "success s Completed",
                   "callback Completed busy"}));
  // The relay kept "s" as the unit of the last completed step, and TryRecover made it the result
  // unit.
  EXPECT_EQ(command.ResultUnit()->AdUnitId(), "s");
}

}  // namespace
}  // namespace BW::Ads
