/*
 * Gives the show-command tests a ready set of parts and a readable trace of what a command did. A
 * test adds units to the rig, starts a command with the rig's listener and steps the loop. The
 * listener's text lines are then compared in order, so a missing, extra or misplaced call shows up
 * as a difference. The wording of the lines is part of what the tests expect, so changing a Name
 * helper changes expected results too.
 */
#pragma once
// For the show-command tests: fake units in a fake controller's registry, the parts the commands
// use (selection, observer, loader, busy area, timeout source) on a stepped loop, and a listener of
// all three command families that writes every call as one line, so a test compares whole sequences.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/AdsTimeoutSource.h"
#include "ads/DoubleInterstitialCommand.h"
#include "ads/InterstitialCommand.h"
#include "ads/RewardedCommand.h"

namespace BW::Ads::Testing {

// The enum value is the index into the table, so the names must stand in the order of the enum. A
// new step needs its name at the same position, or the lookup gives a wrong name or reads past the
// end.
inline const char* Name(InterstitialCommand::Step step) {
  static const char* names[] = {"ShowPostbid", "ShowMain", "ShowReserve"};
  return names[static_cast<int>(step)];
}
inline const char* Name(DoubleInterstitialCommand::Step step) { return DoubleInterstitialCommand::GetStepName(step); }
// Indexed by the enum value like the interstitial table, with the same need to keep both orders
// equal.
inline const char* Name(RewardedCommand::Step step) {
  static const char* names[] = {"ShowPostbidRewarded",     "LoadMainRewarded",     "ShowMainRewarded",
                                "ShowReserveRewarded",     "ShowPostbidInterstitial", "ShowMainInterstitial",
                                "ShowReserveInterstitial", "ShowDoubleInterstitialSubstep"};
  return names[static_cast<int>(step)];
}
// A null unit is written as "none", so a step or an error without a unit still gives a complete
// line.
inline std::string Name(const Providers::IAdUnit* unit) { return unit ? unit->AdUnitId() : "none"; }
// A success is always "Completed"; a failure gives only the name of its reason, and other details
// of it stay out of the line.
inline std::string Name(const AdCallbackResult& result) {
  return result.Success ? "Completed" : std::string(EnumName(result.Failure.Reason));
}

// One object listens for the three families, so their calls land in one list in the order they
// happen. Where two interfaces share a signature, a single override answers for both.
class RecordingCommandListener final : public InterstitialCommand::IListener,
                                       public DoubleInterstitialCommand::IListener,
                                       public RewardedCommand::IListener {
 public:
  // Keeps a reference, so the area has to outlive the listener; CommandRig declares them in that
  // order.
  explicit RecordingCommandListener(const IMonetizationAreaHandling& area) : area_(area) {}

  // Interstitial and double interstitial.
  void OnComplete(const std::string&, Providers::IAdUnit* unit, const AdCallbackResult& result) override {
    // The placement is dropped. A unit with id "a" that was shown gives "complete a Completed",
    // and a failure without a unit gives "complete none" and the reason.
    Add("complete " + Name(unit) + " " + Name(result));
  }
  void OnStepStarted(InterstitialCommand::Step step, Providers::IAdUnit* unit) override {
    Add(std::string("step ") + Name(step) + " " + Name(unit));
  }
  void OnError(const std::string&, Providers::IAdUnit* unit, const AdFailure& failure) override {
    Add("error " + Name(unit) + " " + std::string(EnumName(failure.Reason)));
  }
  void SetCurtain(bool enable) override { Add(enable ? "curtain up" : "curtain down"); }
  void OnStepStarted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit) override {
    Add(std::string("step ") + Name(step) + " " + Name(unit));
  }
  void OnStepCompleted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit,
                       const AdCallbackResult& result) override {
    Add(std::string("completed ") + Name(step) + " " + Name(unit) + " " + Name(result));
  }
  // The overload with two results has no unit to name, so the line holds the two outcomes in show
  // order.
  void OnComplete(const std::string&, const AdCallbackResult& first, const AdCallbackResult& second) override {
    Add("complete " + Name(first) + " " + Name(second));
  }
  // Rewarded.
  void OnLoadStarted() override { Add("load started"); }
  void OnLoadEnded() override { Add("load ended"); }
  void OnWillShow(const std::string&) override { Add("will show"); }
  void OnFail(const std::string&, const AdCallbackResult& result) override { Add("fail " + Name(result)); }
  void OnSuccess(const std::string&, Providers::IAdUnit* unit, const AdCallbackResult& result) override {
    Add("success " + Name(unit) + " " + Name(result));
  }
  void OnStepStarted(RewardedCommand::Step step, Providers::IAdUnit* unit) override {
    Add(std::string("step ") + Name(step) + " " + Name(unit));
  }
  // A rewarded command can also show interstitials, so the format is written before the unit to
  // tell the two kinds of error apart.
  void OnError(const std::string&, Ad format, Providers::IAdUnit* unit, const AdFailure& failure) override {
    Add("error " + ToLogString(format) + " " + Name(unit) + " " + std::string(EnumName(failure.Reason)));
  }

  // The callback for a command: records the result and whether the area was still held.
  ShowAdsCallback Callback() {
    // The area is read at the moment of the call, so "busy" or "free" shows whether the command
    // let go of it before or after answering. The full result is kept as well, for checks the text
    // line cannot carry. The callback points to this listener, which must still exist when the
    // command answers.
    return [this](const AdCallbackResult& result) {
      Add("callback " + Name(result) + (area_.IsInArea() ? " busy" : " free"));
      results.push_back(result);
    };
  }

  std::vector<std::string> calls;
  std::vector<AdCallbackResult> results;

 private:
  void Add(std::string line) { calls.push_back(std::move(line)); }
  const IMonetizationAreaHandling& area_;
};

// Units are added by the test; a unit's id is also its name.
struct CommandRig {
  // Members are built in the order they are declared, and that order matters: the loop supplies
  // the controller's clocks, the controller comes before the parts that refer to it, and the area
  // before its listener. Members refer to one another and the ticker captures this, so the rig has
  // to stay where it was created.
  engine::FrameLoop loop;
  FakeAdsController controller{AdsControllerConfig(), AdsClocks::Of(loop)};
  PostbidController postbid{controller.Units(), controller.SessionValues(), controller.Config().Postbid()};
  Tools::MultiUnitSelection selection{controller, postbid};
  Tools::AdsLoadingObserver observer{controller};
  Loader::ParallelAdsLoader loader{controller};
  MonetizationAreaHandling area;
  AdsTimeoutSource timeout;
  RecordingCommandListener listener{area};
  // Timeouts advance only by the frame time the loop hands out, so they expire only while a test
  // steps the loop. Declared last, the connection is the first member to be destroyed, before the
  // timeout source it calls.
  engine::Connection ticking = loop.AddTicker(engine::FramePhase::Components,
                                              [this](const engine::FrameTime& time) { timeout.Tick(time.deltaTime); });

  // Units come filled at a revenue of 0.01 unless the test passes false, which gives a registered
  // unit with nothing to show. The returned pointer is the registered unit itself, so a test can
  // change its state later.
  std::shared_ptr<FakeInterstitial> Interstitial(const std::string& id, AdChannel channel, bool filled = true) {
    auto unit = std::make_shared<FakeInterstitial>(Unit(id, id, channel));
    if (filled) unit->Fill(0.01);
    controller.MutableUnits().SetInterstitial(channel, unit);
    return unit;
  }
  // The rewarded counterpart registers through SetRewarded, so the unit lands in the group for its
  // own format and channel.
  std::shared_ptr<FakeRewarded> Rewarded(const std::string& id, AdChannel channel, bool filled = true) {
    auto unit = std::make_shared<FakeRewarded>(Unit(id, id, channel));
    if (filled) unit->Fill(0.01);
    controller.MutableUnits().SetRewarded(channel, unit);
    return unit;
  }
  // Fills the unit as a network event would reach the observer.
  void Fill(FakeRewarded& unit, double revenue = 0.01) {
    unit.Fill(revenue);
    // The rig connects no relays between units and parts, so the observer has to be told to look
    // again; without this call a promise waiting for the fill would not be checked here.
    observer.CheckPromises();
  }
};

// Shortens the expected results and fake failures in the tests to the reason alone.
inline AdCallbackResult Failed(AdFailureReason reason) { return AdCallbackResult::Failed(reason); }

}  // namespace BW::Ads::Testing
