/*
 * Shows two interstitials back to back as one coroutine and reports the pair once at the end.
 * Execute holds the monetization area and the curtain for the run, awaits ShowFirst, waits a
 * frame, then awaits Show for the second unit whether or not the first succeeded. Both steps go
 * through ShowAndReport, which turns a missing or unready unit into a failed result. The
 * coroutines read members after suspending, so the command has to outlive the task from Execute.
 */
#include "ads/DoubleInterstitialCommand.h"

#include <stdexcept>

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Commands::FirstOf;
using Commands::PlacementOrNull;
using Tools::AdsDebug;

DoubleInterstitialCommand::CurtainScope::CurtainScope(IListener& listener) : listener_(&listener) {
  listener_->SetCurtain(true);
}

// The exchange clears the pointer before the call, so the curtain is lowered once however often
// Dispose runs.
void DoubleInterstitialCommand::CurtainScope::Dispose() {
  if (auto* listener = std::exchange(listener_, nullptr)) listener->SetCurtain(false);
}

const char* DoubleInterstitialCommand::GetStepName(Step step) {
  switch (step) {
    case Step::ShowFirstAd: return "first";
    case Step::ShowSecondAd: return "second";
  }
  throw std::out_of_range("step");
}

namespace Commands {

// Two failures log nothing here; onlyOneDetails is used just when exactly one result succeeded.
void LogDoubleInterstitialOutcome(const AdCallbackResult& first, const AdCallbackResult& second,
                                  const std::string& onlyOneDetails) {
  const std::string time = Tools::InvariantNumber(UnscaledNow());
  if (first.Success && second.Success) {
    AdsDebug::Log("double interstitial was shown, time=" + time);
  } else if (first.Success || second.Success) {
    AdsDebug::Log("double interstitial was shown but only one worked out, time=" + time + ", " + onlyOneDetails);
  }
}

}  // namespace Commands

DoubleInterstitialCommand::DoubleInterstitialCommand(const AdUnits& adUnits, IListener& listener,
                                                     IMonetizationAreaHandling& monetizationAreaHandling,
                                                     std::string placement, ShowAdsCallback callback,
                                                     StrategyFlags strategy)
    : adUnits_(adUnits),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      callback_(std::move(callback)),
      strategy_(strategy) {}

bool DoubleInterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

// Needs the flag and a first reserve unit that is ready at this moment. ShowFirst asks after the
// main ad has failed, not up front, and relies on the answer before it calls front().
bool DoubleInterstitialCommand::CanFallbackToReserve() const {
  if (!IsAllowed(StrategyFlags::FallbackToReserve)) return false;
  const auto reserve = FirstOf(adUnits_.ReserveInterstitial);
  return reserve && reserve->IsReady();
}

// unit is taken by value so the coroutine's own copy keeps it alive while the show is awaited.
// OnError fires per failed attempt, and the unit it gets may be null.
engine::Task<AdCallbackResult> DoubleInterstitialCommand::ShowAndReport(
    std::shared_ptr<Providers::IInterstitialAdUnit> unit, Step step) {
  AdCallbackResult result;
  if (unit && unit->IsReady()) {
    auto show = Commands::ShowUnit(unit, placement_);
    result = co_await show;
  } else {
    AdsDebug::Log(std::string(GetStepName(step)) + " interstitial not ready");
    result = AdCallbackResult::NotReady();
  }
  if (!result.Success) listener_.OnError(placement_, unit.get(), result.Failure);
  co_return result;
}

// A fallback starts the step twice but completes it once: OnStepStarted for main, OnError,
// OnStepStarted for reserve, then OnStepCompleted with the reserve unit and its result. The main
// ad's failure details then reach the listener through OnError alone.
engine::Task<AdCallbackResult> DoubleInterstitialCommand::ShowFirst() {
  auto unit = FirstOf(adUnits_.MainInterstitial);
  AdsDebug::Log("show first interstitial, placement=" + PlacementOrNull(placement_) +
                ", unit=" + Commands::UnitIdOr(unit.get(), "null"));
  listener_.OnStepStarted(Step::ShowFirstAd, unit.get());
  auto show = ShowAndReport(unit, Step::ShowFirstAd);
  AdCallbackResult result = co_await show;
  if (!result.Success && CanFallbackToReserve()) {
    AdsDebug::Log("interstitial failed on main channel, switching to reserve channel");
    unit = adUnits_.ReserveInterstitial.front();
    AdsDebug::Log("show interstitial, placement=" + PlacementOrNull(placement_) + ", unit=" + unit->AdUnitId());
    listener_.OnStepStarted(Step::ShowFirstAd, unit.get());
    auto reserveShow = ShowAndReport(unit, Step::ShowFirstAd);
    result = co_await reserveShow;
  }
  listener_.OnStepCompleted(Step::ShowFirstAd, unit.get(), result);
  co_return result;
}

engine::Task<AdCallbackResult> DoubleInterstitialCommand::Show(std::shared_ptr<Providers::IInterstitialAdUnit> unit,
                                                               Step step) {
  AdsDebug::Log("show " + std::string(GetStepName(step)) + " interstitial, placement=" + PlacementOrNull(placement_) +
                ", unit=" + Commands::UnitIdOr(unit.get(), "null"));
  listener_.OnStepStarted(step, unit.get());
  auto show = ShowAndReport(unit, step);
  const AdCallbackResult result = co_await show;
  listener_.OnStepCompleted(step, unit.get(), result);
  co_return result;
}

engine::Task<> DoubleInterstitialCommand::Execute() {
  AdsDebug::Log("show double interstitial, placement=" + PlacementOrNull(placement_));
  MonetizationScope scope(monetizationAreaHandling_);
  CurtainScope curtain(listener_);

  auto firstShow = ShowFirst();
  const AdCallbackResult first = co_await firstShow;
  // The game covers the screen with the curtain during this frame; it passes whatever the first ad did.
  auto frame = engine::NextFrame();
  co_await frame;
  auto secondShow = Show(FirstOf(adUnits_.SecondInterstitial), Step::ShowSecondAd);
  const AdCallbackResult second = co_await secondShow;

  // For a mixed outcome this picks the failed one: first shown and second failed gives second, the
  // reverse gives first. Otherwise the text built from it is not logged.
  const AdCallbackResult& failed = first.Success ? second : first;
  Commands::LogDoubleInterstitialOutcome(
      first, second,
      "success channel=" + std::string(EnumName(first.Success ? AdChannel::Main : AdChannel::SecondInter)) +
          ", fail reason=" + std::string(EnumName(failed.Failure.Reason)) +
          ", errorCode=" + std::to_string(failed.Failure.ErrorCode));
  listener_.OnComplete(placement_, first, second);
  // One shown ad is enough for success: (shown, failed) passes first, (failed, shown) passes
  // second, and two failures pass the first one's. The callback runs with the curtain still up and
  // the area still held.
  if (callback_) callback_(second.Success ? second : first);
  // The curtain drops before the area is left.
  curtain.Dispose();
  scope.Dispose();
}

}  // namespace BW::Ads
