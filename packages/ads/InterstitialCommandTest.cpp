/*
 * Checks both interstitial commands against a table of cases, then checks a second request made
 * from inside the callback. Each case fills a fresh rig with fake units, runs the command to its
 * end and compares the recorded listener calls, in order, with the expected list. The multi-unit
 * cases use the same recorder, so the table also shows where the two commands differ in what they
 * report.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsCommandTestSupport.h"
#include "ads/MultiUnitInterstitialCommand.h"

namespace BW::Ads {
namespace {

using Testing::CommandRig;
using Testing::Failed;
using Flags = InterstitialCommand::StrategyFlags;
using Calls = std::vector<std::string>;

// One row of the table. multiUnit picks the command class, setUp registers the units before the
// command is built, and expected is the complete call list, so an extra report fails the case just
// as a missing one does.
struct Case {
  const char* name;
  bool multiUnit;
  Flags flags;
  std::function<void(CommandRig&)> setUp;
  Calls expected;
};

// The two constructors take the listener, strategy and placement in different orders. One listener
// serves both because the multi-unit command's IListener is an alias of InterstitialCommand's.
std::unique_ptr<IShowAdsCommand> Build(CommandRig& rig, const Case& c) {
  if (c.multiUnit) {
    return std::make_unique<MultiUnitInterstitialCommand>(rig.selection, c.flags, rig.listener, rig.area, "level_finish",
                                                          rig.listener.Callback());
  }
  return std::make_unique<InterstitialCommand>(rig.controller.Units(), rig.listener, rig.area, "level_finish", c.flags,
                                               rig.listener.Callback());
}

// The unit can be chosen and started; the failure comes from the show itself. That is why these
// cases still expect a ShowMain step, unlike those where no unit is available.
void FailingMain(CommandRig& rig) {
  rig.Interstitial("m", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
}

TEST(InterstitialCommands, WalkTheirUnitsAndReportEachStepAndFailureThenLeaveTheAreaBeforeTheCallback) {
  const Case cases[] = {
      {"main shows", false, Flags::FallbackToReserve,
       [](CommandRig& rig) { rig.Interstitial("m", AdChannel::Main); },
       {"step ShowMain m", "complete m Completed", "callback Completed free"}},
      {"main fails, the reserve is not ready", false, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         FailingMain(rig);
         // The reserve exists but is not ready, so CanFallbackToReserve is false and neither a
         // reserve step nor a second error may appear.
         rig.Interstitial("r", AdChannel::Reserve, false);
       },
       {"step ShowMain m", "error m FailedToDisplay", "complete m FailedToDisplay", "callback FailedToDisplay free"}},
      {"main and reserve fail: two errors, the main result", false, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         FailingMain(rig);
         rig.Interstitial("r", AdChannel::Reserve)->showResults.push_back(Failed(AdFailureReason::NoFill));
       },
       {"step ShowMain m", "error m FailedToDisplay", "step ShowReserve r", "error r NoFill",
        "complete m FailedToDisplay", "callback FailedToDisplay free"}},
      {"main fails, the reserve shows", false, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         FailingMain(rig);
         rig.Interstitial("r", AdChannel::Reserve);
       },
       {"step ShowMain m", "error m FailedToDisplay", "step ShowReserve r", "complete r Completed",
        "callback Completed free"}},
      {"a show that throws is a failed show", false, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         // Commands::ShowUnit turns the exception into FailedToDisplay, so the expected calls
         // equal those of the case before, where the show fails without throwing.
         rig.Interstitial("m", AdChannel::Main)->throwOnShow = true;
         rig.Interstitial("r", AdChannel::Reserve);
       },
       {"step ShowMain m", "error m FailedToDisplay", "step ShowReserve r", "complete r Completed",
        "callback Completed free"}},
      {"a ready reserve without the flag is not tried", false, Flags::None,
       [](CommandRig& rig) {
         FailingMain(rig);
         rig.Interstitial("r", AdChannel::Reserve);
       },
       {"step ShowMain m", "error m FailedToDisplay", "complete m FailedToDisplay", "callback FailedToDisplay free"}},
      {"postbid shows: the main step is skipped", false, Flags::UsePostbid,
       [](CommandRig& rig) {
         // Main could show as well; its absence from the expected calls proves that a successful
         // postbid ends the walk.
         rig.Interstitial("m", AdChannel::Main);
         rig.Interstitial("p", AdChannel::Postbid);
       },
       {"step ShowPostbid p", "complete p Completed", "callback Completed free"}},
      {"no main unit answers NotReady, then the reserve", false, Flags::FallbackToReserve,
       [](CommandRig& rig) { rig.Interstitial("r", AdChannel::Reserve); },
       {"error none NotReady", "step ShowReserve r", "complete r Completed", "callback Completed free"}},
      {"no unit at all answers NotReady", false, Flags::FallbackToReserve, [](CommandRig&) {},
       {"error none NotReady", "complete none NotReady", "callback NotReady free"}},
      {"multi-unit: the best of main and postbid shows", true, Flags::None,
       [](CommandRig& rig) {
         // m2 is registered second but has the higher fill value, 0.02 against 0.01, so the
         // expected m2 shows that the choice does not simply take the first unit.
         rig.Interstitial("m1", AdChannel::Main)->Fill(0.01);
         rig.Interstitial("m2", AdChannel::Main)->Fill(0.02);
       },
       {"step ShowMain m2", "complete m2 Completed", "callback Completed free"}},
      {"multi-unit: nothing selected", true, Flags::None,
       [](CommandRig& rig) { rig.Interstitial("m", AdChannel::Main, false); },
       {"error none NotReady", "complete none NotReady", "callback NotReady free"}},
      {"multi-unit: main fails, the reserve shows, no error", true, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         FailingMain(rig);
         rig.Interstitial("r", AdChannel::Reserve);
       },
       {"step ShowMain m", "step ShowReserve r", "complete r Completed", "callback Completed free"}},
      {"multi-unit: main and reserve fail, one error for the main", true, Flags::FallbackToReserve,
       [](CommandRig& rig) {
         // The error comes after both steps here, and the reserve's NoFill is not reported. With
         // the same units the single-unit command reports an error after each failed step.
         FailingMain(rig);
         rig.Interstitial("r", AdChannel::Reserve)->showResults.push_back(Failed(AdFailureReason::NoFill));
       },
       {"step ShowMain m", "step ShowReserve r", "error m FailedToDisplay", "complete m FailedToDisplay",
        "callback FailedToDisplay free"}},
      {"multi-unit: a refused unit is not selected", true, Flags::None,
       [](CommandRig& rig) {
         rig.Interstitial("m", AdChannel::Main);
         // The unit is there, but the controller refuses its show, so the selection yields none
         // and the answer is NotReady with no step.
         rig.controller.refusedShows.insert("m");
       },
       {"error none NotReady", "complete none NotReady", "callback NotReady free"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRig rig;
    c.setUp(rig);
    auto command = Build(rig, c);
    auto run = command->Execute();
    // The fakes are expected to finish without suspending. Stopping here if the run is still open
    // keeps the next check from comparing a half-filled call list.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(rig.listener.calls, c.expected);
    EXPECT_FALSE(rig.area.IsInArea());
  }
}

// The first command shows m1 and its callback starts a second command, which shows m2 before the
// first Execute returns. The expected list has no callback lines because the first command uses
// the lambda below and the second has no callback.
TEST(InterstitialCommands, ARequestFromTheCallbackFindsTheAreaFree) {
  CommandRig rig;
  rig.Interstitial("m1", AdChannel::Main);
  rig.Interstitial("m2", AdChannel::Main);
  // Declared outside the lambda so that the second command outlives the callback that creates it;
  // its coroutine holds only a plain pointer to it.
  std::unique_ptr<IShowAdsCommand> second;
  int areaLeft = 0;
  auto connection = rig.area.AreaLeft.Connect([&] { ++areaLeft; });
  InterstitialCommand first(rig.controller.Units(), rig.listener, rig.area, "level_finish", Flags::None,
                            [&](const AdCallbackResult&) {
                              ASSERT_FALSE(rig.area.IsInArea());
                              second = std::make_unique<MultiUnitInterstitialCommand>(
                                  rig.selection, Flags::None, rig.listener, rig.area, "level_finish", nullptr);
                              second->Execute().Forget();
                            });
  auto run = first.Execute();
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_EQ(rig.listener.calls, (Calls{"step ShowMain m1", "complete m1 Completed", "step ShowMain m2",
                                       "complete m2 Completed"}));
  // Each command takes the counter from 0 to 1 and back, which raises AreaLeft twice. Had the
  // second started while the first still held the area, the counter would go 1, 2, 1, 0 and raise
  // it once.
  EXPECT_EQ(areaLeft, 2);
}

}  // namespace
}  // namespace BW::Ads
