/*
 * Runs whole rewarded requests against a fake rig and compares the listener's full ordered log, so
 * a step that moves, repeats or goes missing fails a test even when the final result is right. The
 * tests first put units into the rig, then execute a command, then step the rig's loop where the
 * request has to wait. Results are read both from the log and from the fake units' own counters
 * and show lists. One table covers the requests that finish without waiting; separate tests cover
 * the timed wait and the double interstitial.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsCommandTestSupport.h"
#include "ads/MultiUnitRewardedCommand.h"

namespace BW::Ads {
namespace {

using Testing::CommandRig;
using Testing::Failed;
using Calls = std::vector<std::string>;
using Flags = RewardedCommand::StrategyFlags;

// The command stores the rig's parts by reference, so the rig has to outlive it. The limit is in
// the loop's seconds: 10 leaves room to wait, while 0 makes an unfilled group give up without a
// step of the loop.
std::unique_ptr<MultiUnitRewardedCommand> Build(CommandRig& rig, Flags flags, std::optional<double> limit) {
  return std::make_unique<MultiUnitRewardedCommand>(rig.selection, rig.listener, rig.observer, rig.loader, rig.timeout,
                                                    rig.area, limit, "reward_multiply", flags, rig.listener.Callback());
}

TEST(MultiUnitRewardedCommand, AFillOfAnyMainUnitEndsTheWaitAndTheBestReadyUnitShows) {
  CommandRig rig;
  // The last argument, false, leaves the unit without an ad, so the request has something to wait
  // for.
  auto first = rig.Rewarded("m1", AdChannel::Main, false);
  auto second = rig.Rewarded("m2", AdChannel::Main, false);
  first->SetStatus(Providers::AdUnitStatus::LoadingScheduled);
  auto command = Build(rig, Flags::None, 10);
  // Execute runs up to its first wait inside this call, which is why the load count can be checked
  // before the loop has moved.
  auto run = command->Execute();
  EXPECT_EQ(first->loads, 1) << "a scheduled load starts at once";
  // Three seconds stay well under the limit of 10, so a run that ended here would have ended
  // without a fill.
  rig.loop.RunFor(3, 0.1);
  ASSERT_FALSE(run.IsCompleted());
  rig.Fill(*second);
  // No loop step lies between the fill and this check, so the fill itself has to resume the wait.
  ASSERT_TRUE(run.IsCompleted());
  // The load step names no unit because the wait covers the whole group. m2 first appears in the
  // show step, although m1 was entered first and is still without an ad.
  EXPECT_EQ(rig.listener.calls, (Calls{"step LoadMainRewarded none", "load started", "load ended",
                                       "step ShowMainRewarded m2", "will show", "success m2 Completed",
                                       "callback Completed busy"}));
  EXPECT_EQ(second->shows, (std::vector<std::string>{"reward_multiply"}));
  EXPECT_FALSE(rig.area.IsInArea());
}

TEST(MultiUnitRewardedCommand, NoFillWithinTheLimitGivesTheGroupsStateAtThatMoment) {
  CommandRig rig;
  auto first = rig.Rewarded("m1", AdChannel::Main, false);
  rig.Rewarded("m2", AdChannel::Main, false);
  // Only m1 carries a failure. The group's error below is therefore m1 with NoFill, and m2, which
  // has none, adds nothing to the log.
  first->SetLastFailure(AdFailure::Of(AdFailureReason::NoFill));
  auto command = Build(rig, Flags::None, 10);
  auto run = command->Execute();
  // The two steps close in on the limit from both sides: at 9.9 seconds the request must still be
  // open, and the next 0.1 reaches 10 and must end it.
  rig.loop.RunFor(9.9, 0.1);
  ASSERT_FALSE(run.IsCompleted());
  rig.loop.Step(0.1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(rig.listener.calls, (Calls{"step LoadMainRewarded none", "load started", "error rewarded m1 NoFill",
                                       "load ended", "fail NoFill", "callback NoFill busy"}));
  EXPECT_EQ(first->stopLoadings, 0) << "the units go on loading for later requests";
}

// One row of the table below. The set-up gets a fresh rig before the command is built, and
// expected is the entire log, not an excerpt.
struct Case {
  const char* name;
  Flags flags;
  std::optional<double> limit;
  std::function<void(CommandRig&)> setUp;
  Calls expected;
};

TEST(MultiUnitRewardedCommand, FallsBackByItsFlagsAndNeverRewardsAFillThatWasNotShown) {
  // m1 holds an ad but is refused by the controller, and m2 is permitted but empty. The load step
  // ends without an error, yet the selection can enter neither unit and returns null, so no show
  // step may appear.
  const auto refusedFill = [](CommandRig& rig) {
    rig.Rewarded("m1", AdChannel::Main);
    rig.Rewarded("m2", AdChannel::Main, false);
    rig.controller.refusedShows.insert("m1");
  };
  // The same outcome by the other route: m1 is filled but reports not ready, so it is dropped
  // before the controller's permission matters.
  const auto debugNotReadyFill = [](CommandRig& rig) {
    rig.Rewarded("m1", AdChannel::Main)->notReadyDebug = true;
    rig.Rewarded("m2", AdChannel::Main, false);
  };
  const Case cases[] = {
      {"every main unit switched not ready: NotReady at once", Flags::None, 10,
       [](CommandRig& rig) {
         rig.Rewarded("m1", AdChannel::Main)->notReadyDebug = true;
         // With both units switched off the load fails at once despite the limit of 10. Switching
         // off only the filled m1, as in debugNotReadyFill, lets the load step end without an
         // error instead.
         rig.Rewarded("m2", AdChannel::Main, false)->notReadyDebug = true;
       },
       {"step LoadMainRewarded none", "load started", "error rewarded m1 NotReady", "load ended", "fail NotReady",
        "callback NotReady busy"}},
      {"the fallback chain ends at the reserve interstitial", Flags::FallbackToInterstitials | Flags::FallbackToReserve,
       0,
       [](CommandRig& rig) {
         rig.Rewarded("m1", AdChannel::Main, false);
         // The empty main interstitial is passed over without a step of its own in the log, and
         // the chain goes on to ri.
         rig.Interstitial("i", AdChannel::Main, false);
         rig.Interstitial("ri", AdChannel::Reserve);
       },
       {"step LoadMainRewarded none", "load started", "error rewarded m1 NotReady", "load ended",
        "step ShowReserveInterstitial ri", "will show", "success ri Completed", "callback Completed busy"}},
      {"a failed interstitial fallback keeps the rewarded failure", Flags::FallbackToInterstitials, 0,
       [](CommandRig& rig) {
         rig.Rewarded("m1", AdChannel::Main, false);
         // The queued result makes the show of i fail after it was announced. The request still
         // ends with NotReady from the rewarded load, not with FailedToDisplay from the fallback.
         rig.Interstitial("i", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
       },
       {"step LoadMainRewarded none", "load started", "error rewarded m1 NotReady", "load ended",
        "step ShowMainInterstitial i", "will show", "error rewarded i FailedToDisplay", "fail NotReady",
        "callback NotReady busy"}},
      {"a filled unit the controller refuses is no success", Flags::None, 10, refusedFill,
       {"step LoadMainRewarded none", "load started", "load ended", "fail NotReady", "callback NotReady busy"}},
      {"a filled unit switched not ready is no success", Flags::None, 10, debugNotReadyFill,
       {"step LoadMainRewarded none", "load started", "load ended", "fail NotReady", "callback NotReady busy"}},
      {"an unshowable fill goes on to the interstitial", Flags::FallbackToInterstitials, 10,
       [=](CommandRig& rig) {
         refusedFill(rig);
         rig.Interstitial("i", AdChannel::Main);
       },
       {"step LoadMainRewarded none", "load started", "load ended", "step ShowMainInterstitial i", "will show",
        "success i Completed", "callback Completed busy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row keeps refused units, queued results and log entries from leaking into
    // the next one.
    CommandRig rig;
    c.setUp(rig);
    auto command = Build(rig, c.flags, c.limit);
    auto run = command->Execute();
    // A failed ASSERT leaves the whole test, so later rows do not run; the checks below it only
    // make sense for a finished request.
    ASSERT_TRUE(run.IsCompleted()) << "nothing here waits";
    EXPECT_EQ(rig.listener.calls, c.expected);
    EXPECT_FALSE(rig.area.IsInArea());
    for (const auto& unit : rig.controller.Units().MainRewardedAd) {
      // The cast is unchecked and relies on the rig putting only FakeRewarded units into this
      // group.
      EXPECT_TRUE(static_cast<Testing::FakeRewarded&>(*unit).shows.empty()) << "no rewarded ad was shown";
    }
  }
}

TEST(MultiUnitRewardedCommand, ADoubleInterstitialReplacesBothInterstitialFallbacks) {
  CommandRig rig;
  rig.Rewarded("m1", AdChannel::Main, false);
  rig.Interstitial("i", AdChannel::Main);
  // The second interstitial fails, yet the log ends in success because i was shown. ri is ready
  // and its flag is set, but it must not appear.
  rig.Interstitial("s", AdChannel::SecondInter)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
  rig.Interstitial("ri", AdChannel::Reserve);
  // The rig's listener is passed twice, once for each listener interface, so the events of both
  // commands land in one log and their relative order is checked.
  MultiUnitRewardedWithDoubleInterstitialFallbackCommand command(
      rig.controller.Units(), rig.selection, rig.observer, rig.loader, rig.listener, rig.listener, rig.timeout,
      rig.area, 0, "reward_multiply",
      Flags::FallbackToInterstitials | Flags::UseDoubleInterstitials | Flags::FallbackToReserve,
      InterstitialCommand::StrategyFlags::None, rig.listener.Callback());
  auto run = command.Execute();
  rig.loop.Step(0.1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(rig.listener.calls,
            (Calls{"step LoadMainRewarded none", "load started", "error rewarded m1 NotReady", "load ended",
                   "curtain up", "step ShowDoubleInterstitialSubstep i", "step ShowDoubleInterstitialSubstep s",
                   "error interstitial s FailedToDisplay", "curtain down", "success s Completed",
                   "callback Completed busy"}));
}

}  // namespace
}  // namespace BW::Ads
