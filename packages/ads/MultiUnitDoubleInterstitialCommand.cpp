/*
 * Shows two interstitials one after the other, a frame apart, under one hold of the area and one
 * curtain. The first may be replaced by a reserve unit; the second is tried whatever became of the
 * first. Both go through ShowAndReport, which turns a unit into a result and reports its start and
 * failure, while the callers report the completion of the step.
 */
#include "ads/MultiUnitDoubleInterstitialCommand.h"

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Commands::PlacementOrNull;
using Tools::AdShowContext;
using Tools::AdsDebug;

MultiUnitDoubleInterstitialCommand::MultiUnitDoubleInterstitialCommand(
    Tools::MultiUnitSelection& multiUnits, IListener& listener, IMonetizationAreaHandling& monetizationAreaHandling,
    std::string placement, StrategyFlags strategy, Tools::AdShowContext::UsagePurpose usage, ShowAdsCallback callback)
    : multiUnits_(multiUnits),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      callback_(std::move(callback)),
      strategy_(strategy),
      usagePurpose_(usage) {}

bool MultiUnitDoubleInterstitialCommand::IsAllowed(StrategyFlags condition) const {
  return HasAllFlags(strategy_, condition);
}

// The selection is asked only when the flag is set, because && stops at the first false operand.
bool MultiUnitDoubleInterstitialCommand::CanFallbackToReserve() {
  return IsAllowed(StrategyFlags::FallbackToReserve) &&
         multiUnits_.IsReady(Ad::Interstitial, AdChannel::Reserve, AdShowContext::Interstitial(placement_, true));
}

// A missing unit returns NotReady with neither a start nor an error. A unit that is present but
// not ready gets both reports, yet is never asked to show.
engine::Task<AdCallbackResult> MultiUnitDoubleInterstitialCommand::ShowAndReport(
    std::shared_ptr<Providers::IFullscreenAdUnit> unit, Step step) {
  const std::string stepName = DoubleInterstitialCommand::GetStepName(step);
  AdsDebug::Log("show " + stepName + " interstitial, placement=" + PlacementOrNull(placement_) +
                ", unit=" + Commands::UnitIdOr(unit.get(), "null"));
  if (!unit) co_return AdCallbackResult::NotReady();
  listener_.OnStepStarted(step, unit.get());
  AdCallbackResult result;
  if (unit->IsReady()) {
    auto show = Commands::ShowUnit(unit, placement_);
    result = co_await show;
  } else {
    AdsDebug::Log(stepName + " interstitial not ready");
    result = AdCallbackResult::NotReady();
  }
  if (!result.Success) listener_.OnError(placement_, unit.get(), result.Failure);
  co_return result;
}

// The reserve attempt runs under the same ShowFirstAd step, so the listener may hear two starts
// and two errors before the single completion. The reserve's outcome replaces main's even when it
// fails, and outcome.unit may end up null.
engine::Task<MultiUnitDoubleInterstitialCommand::StepOutcome> MultiUnitDoubleInterstitialCommand::ShowFirst() {
  StepOutcome outcome;
  outcome.unit = multiUnits_.SelectMainWithPostbid(Ad::Interstitial, AdShowContext(placement_, usagePurpose_, false),
                                                   true);
  auto show = ShowAndReport(outcome.unit, Step::ShowFirstAd);
  outcome.result = co_await show;
  if (!outcome.result.Success && CanFallbackToReserve()) {
    AdsDebug::Log("interstitial failed on main channel, switching to reserve channel");
    outcome.unit =
        multiUnits_.Select(Ad::Interstitial, AdChannel::Reserve, AdShowContext::Interstitial(placement_, true), true);
    auto reserveShow = ShowAndReport(outcome.unit, Step::ShowFirstAd);
    outcome.result = co_await reserveShow;
  }
  listener_.OnStepCompleted(Step::ShowFirstAd, outcome.unit.get(), outcome.result);
  co_return outcome;
}

engine::Task<> MultiUnitDoubleInterstitialCommand::Execute() {
  AdsDebug::Log("show double interstitial, placement=" + PlacementOrNull(placement_));
  MonetizationScope scope(monetizationAreaHandling_);
  DoubleInterstitialCommand::CurtainScope curtain(listener_);

  auto firstShow = ShowFirst();
  const StepOutcome first = co_await firstShow;
  auto frame = engine::NextFrame();
  co_await frame;
  // Selected only now, after the first show and the frame, so the choice reflects the units' state
  // at this moment and not at the start of the command.
  const auto secondUnit = multiUnits_.Select(Ad::Interstitial, AdChannel::SecondInter,
                                             AdShowContext(placement_, usagePurpose_, false), true);
  auto secondShow = ShowAndReport(secondUnit, Step::ShowSecondAd);
  const AdCallbackResult second = co_await secondShow;
  listener_.OnStepCompleted(Step::ShowSecondAd, secondUnit.get(), second);

  // Serves the log line only: the first unit if it succeeded, otherwise the second unit, whether
  // or not that one succeeded.
  const auto* worked = first.result.Success ? first.unit.get() : secondUnit.get();
  Commands::LogDoubleInterstitialOutcome(first.result, second, "unit=" + Commands::UnitIdOr(worked, "null"));
  listener_.OnComplete(placement_, first.result, second);
  // The second result wins only if it succeeded. First Completed and second NotReady gives
  // Completed; when both fail, the requester gets the first failure.
  if (callback_) callback_(second.Success ? second : first.result);
  // The curtain goes before the area, the reverse of the order in which they were taken. Both are
  // still held while OnComplete and the callback run.
  curtain.Dispose();
  scope.Dispose();
}

}  // namespace BW::Ads
