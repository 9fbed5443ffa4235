/*
 * Runs the double interstitial commands on a scripted rig and compares the ordered log of listener
 * calls on each side of the frame between the two ads. One table sends the single-unit and the
 * multi-unit command through the same checks, so a difference between them shows up as a different
 * row. Two more tests cover the reserve fallback and how long a started command stays alive. Each
 * run has the same shape: script the units, call Execute, check the log, step the loop once, then
 * check the end.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ads/AdsCommandTestSupport.h"
#include "ads/MultiUnitDoubleInterstitialCommand.h"

namespace BW::Ads {
namespace {

using Testing::CommandRig;
using Testing::Failed;
using Calls = std::vector<std::string>;
using Flags = InterstitialCommand::StrategyFlags;

// A unit that shows with `result`; none leaves its group empty.
using UnitScript = std::optional<AdCallbackResult>;

// One row of the table. `multiUnit` picks the command class, and `success` is what the callback's
// result must say for the whole pair.
struct Case {
  const char* name;
  bool multiUnit;
  UnitScript first;
  UnitScript second;
  // Before and after the frame between the two ads.
  Calls beforeFrame;
  Calls afterFrame;
  bool success;
};

// The callback takes the second ad's success, else the first ad's result. With NoFill first and
// FailedToDisplay second, it must therefore report NoFill, while OnComplete still receives both
// results.
TEST(DoubleInterstitialCommands, ShowTwoAdsOneFrameApartUnderTheCurtainAndCallBackWhileStillBusy) {
  const AdCallbackResult ok = AdCallbackResult::Completed();
  const AdCallbackResult broken = Failed(AdFailureReason::FailedToDisplay);
  const Case cases[] = {
      {"both show", false, ok, ok,
       {"curtain up", "step first m", "completed first m Completed"},
       {"step second s", "completed second s Completed", "complete Completed Completed", "callback Completed busy",
        "curtain down"},
       true},
      {"the first fails, the second shows", false, broken, ok,
       {"curtain up", "step first m", "error m FailedToDisplay", "completed first m FailedToDisplay"},
       {"step second s", "completed second s Completed", "complete FailedToDisplay Completed",
        "callback Completed busy", "curtain down"},
       true},
      {"the first shows, the second fails", false, ok, broken,
       {"curtain up", "step first m", "completed first m Completed"},
       {"step second s", "error s FailedToDisplay", "completed second s FailedToDisplay",
        "complete Completed FailedToDisplay", "callback Completed busy", "curtain down"},
       true},
      {"both fail: the first ad's failure", false, Failed(AdFailureReason::NoFill), broken,
       {"curtain up", "step first m", "error m NoFill", "completed first m NoFill"},
       {"step second s", "error s FailedToDisplay", "completed second s FailedToDisplay",
        "complete NoFill FailedToDisplay", "callback NoFill busy", "curtain down"},
       false},
      {"an empty second group answers NotReady with an error", false, ok, std::nullopt,
       {"curtain up", "step first m", "completed first m Completed"},
       {"step second none", "error none NotReady", "completed second none NotReady", "complete Completed NotReady",
        "callback Completed busy", "curtain down"},
       true},
      {"multi-unit: both show", true, ok, ok,
       {"curtain up", "step first m", "completed first m Completed"},
       {"step second s", "completed second s Completed", "complete Completed Completed", "callback Completed busy",
        "curtain down"},
       true},
      {"multi-unit: an empty second group answers NotReady silently", true, ok, std::nullopt,
       {"curtain up", "step first m", "completed first m Completed"},
       {"completed second none NotReady", "complete Completed NotReady", "callback Completed busy", "curtain down"},
       true},
      {"multi-unit: no first unit, the second shows", true, std::nullopt, ok,
       {"curtain up", "completed first none NotReady"},
       {"step second s", "completed second s Completed", "complete NotReady Completed", "callback Completed busy",
        "curtain down"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRig rig;
    // The ids "m" and "s" are the ones that appear in the expected calls; a step that had no unit
    // is logged with "none" instead.
    if (c.first) rig.Interstitial("m", AdChannel::Main)->showResults.push_back(*c.first);
    if (c.second) rig.Interstitial("s", AdChannel::SecondInter)->showResults.push_back(*c.second);
    std::unique_ptr<IShowAdsCommand> command;
    // Both commands are held as IShowAdsCommand so that the steps below are shared. Their
    // constructors take the callback and the strategy in different positions.
    if (c.multiUnit) {
      command = std::make_unique<MultiUnitDoubleInterstitialCommand>(
          rig.selection, rig.listener, rig.area, "level_finish", Flags::FallbackToReserve,
          Tools::AdShowContext::UsagePurpose::DoubleInterstitial, rig.listener.Callback());
    } else {
      command = std::make_unique<DoubleInterstitialCommand>(rig.controller.Units(), rig.listener, rig.area,
                                                            "level_finish", rig.listener.Callback(),
                                                            Flags::FallbackToReserve);
    }
    // Execute runs at once up to the wait between the ads, so the first half of the log is
    // complete when it returns.
    auto run = command->Execute();
    EXPECT_EQ(rig.listener.calls, c.beforeFrame);
    // The busy area must stay held across the frame, or another request could slip in between the
    // two ads.
    EXPECT_TRUE(rig.area.IsInArea());
    // A failing ASSERT returns from the whole test, so the remaining rows are not run after it.
    ASSERT_FALSE(run.IsCompleted()) << "the second ad waits for the next frame";
    // Cleared so that the second comparison sees only what happens after the frame.
    rig.listener.calls.clear();
    // A single step has to cover the second ad, the completion report, the callback and the
    // curtain's drop.
    rig.loop.Step(0.1);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(rig.listener.calls, c.afterFrame);
    // Shows that the callback ran exactly once, and guards the index on the next line.
    ASSERT_EQ(rig.listener.results.size(), 1u);
    EXPECT_EQ(rig.listener.results[0].Success, c.success);
    // The callback was logged as "busy", so the area must be released between the callback and the
    // end of the run.
    EXPECT_FALSE(rig.area.IsInArea());
  }
}

// With the flag, the main unit's failure is reported as an error and the reserve is then shown as
// part of the same first step. "step first" therefore appears twice but "completed first" once,
// carrying the reserve's result.
TEST(DoubleInterstitialCommands, AFailedFirstAdFallsBackToAReadyReserveOnlyWhenFlagged) {
  for (const bool flagged : {true, false}) {
    SCOPED_TRACE(flagged ? "flagged" : "not flagged");
    CommandRig rig;
    rig.Interstitial("m", AdChannel::Main)->showResults.push_back(Failed(AdFailureReason::FailedToDisplay));
    rig.Interstitial("r", AdChannel::Reserve);
    rig.Interstitial("s", AdChannel::SecondInter);
    DoubleInterstitialCommand command(rig.controller.Units(), rig.listener, rig.area, "level_finish",
                                      rig.listener.Callback(), flagged ? Flags::FallbackToReserve : Flags::None);
    auto run = command.Execute();
    const Calls expected = flagged ? Calls{"curtain up", "step first m", "error m FailedToDisplay", "step first r",
                                           "completed first r Completed"}
                                   : Calls{"curtain up", "step first m", "error m FailedToDisplay",
                                           "completed first m FailedToDisplay"};
    EXPECT_EQ(rig.listener.calls, expected);
    // Lets the second ad finish, so the run ends while the command and the rig it refers to still
    // exist.
    rig.loop.Step(0.1);
    ASSERT_TRUE(run.IsCompleted());
  }
}

TEST(DoubleInterstitialCommands, AStartedCommandLivesUntilItsRunEnds) {
  CommandRig rig;
  rig.Interstitial("m", AdChannel::Main);
  rig.Interstitial("s", AdChannel::SecondInter);
  auto command = std::make_shared<DoubleInterstitialCommand>(rig.controller.Units(), rig.listener, rig.area,
                                                             "level_finish", rig.listener.Callback(), Flags::None);
  // A weak pointer observes the command without keeping it alive.
  std::weak_ptr<DoubleInterstitialCommand> watch = command;
  // Moving gives up the test's only strong reference, so from here on only the started run can be
  // holding the command.
  StartShowAdsCommand(std::move(command));
  EXPECT_FALSE(watch.expired()) << "held while it waits for the frame";
  rig.loop.Step(0.1);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(rig.listener.calls.back(), "curtain down");
}

}  // namespace
}  // namespace BW::Ads
