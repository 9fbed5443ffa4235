/*
 * Runs one interstitial request as a waterfall over single units: postbid if flagged, main while
 * nothing has succeeded, then the reserve. Each step leaves its answer in result_ and resultUnit_,
 * and a later step runs only while result_ is a failure. The listener hears of steps and failures
 * during the walk; the end report and the callback follow once the area has been left.
 */
#include "ads/InterstitialCommand.h"

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Commands::PlacementOrNull;
using Tools::AdsDebug;

using Commands::FirstOf;

InterstitialCommand::InterstitialCommand(const AdUnits& adUnits, IListener& listener,
                                         IMonetizationAreaHandling& monetizationAreaHandling, std::string placement,
                                         StrategyFlags strategy, ShowAdsCallback callback)
    : adUnits_(adUnits),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      strategy_(strategy),
      callback_(std::move(callback)) {}

bool InterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

bool InterstitialCommand::CanFallbackToReserve() const {
  if (!IsAllowed(StrategyFlags::FallbackToReserve)) return false;
  const auto reserve = FirstOf(adUnits_.ReserveInterstitial);
  return reserve && reserve->IsReady();
}

// A missing unit becomes a NotReady result with no step report. Both result fields are overwritten
// on each call, so a failed postbid is forgotten once main has answered, and the OnError in
// Execute then carries main's failure alone.
engine::Task<> InterstitialCommand::ShowStep(Step step, std::shared_ptr<Providers::IInterstitialAdUnit> unit) {
  if (!unit) {
    // A configuration may hold no unit in the group; there is nothing to show.
    AdsDebug::Log("interstitial not ready");
    result_ = AdCallbackResult::NotReady();
    resultUnit_ = nullptr;
    co_return;
  }
  listener_.OnStepStarted(step, unit.get());
  auto show = Commands::ShowUnit(unit, placement_);
  result_ = co_await show;
  resultUnit_ = unit.get();
}

engine::Task<> InterstitialCommand::Execute() {
  AdsDebug::Log("show interstitial, placement=" + PlacementOrNull(placement_) + ", channel=main");
  MonetizationScope scope(monetizationAreaHandling_);

  if (IsAllowed(StrategyFlags::UsePostbid)) co_await ShowStep(Step::ShowPostbid, FirstOf(adUnits_.PostbidInterstitial));
  if (!result_.Success) co_await ShowStep(Step::ShowMain, FirstOf(adUnits_.MainInterstitial));
  if (!result_.Success) listener_.OnError(placement_, resultUnit_, result_.Failure);

  if (!result_.Success && CanFallbackToReserve()) {
    // front() is valid because CanFallbackToReserve has just found a first unit in this group.
    const auto reserve = adUnits_.ReserveInterstitial.front();
    listener_.OnStepStarted(Step::ShowReserve, reserve.get());
    AdsDebug::Log("interstitial failed on main channel, switching to reserve channel");
    AdsDebug::Log("show interstitial, placement=" + PlacementOrNull(placement_) + ", unit=" + reserve->AdUnitId());
    auto show = Commands::ShowUnit(reserve, placement_);
    const AdCallbackResult recovery = co_await show;
    // A failed reserve gets its own error but does not replace the earlier result: main
    // FailedToDisplay and reserve NoFill give two errors and a final FailedToDisplay.
    if (recovery.Success) {
      result_ = recovery;
      resultUnit_ = reserve.get();
    } else {
      listener_.OnError(placement_, reserve.get(), recovery.Failure);
    }
  }

  // Left before the end is reported, so the requester may ask for the next ad from its callback.
  scope.Dispose();
  if (result_.Success) {
    AdsDebug::Log("interstitial was shown, time=" + Tools::InvariantNumber(Commands::UnscaledNow()) +
                  ", unit=" + Commands::UnitIdOr(resultUnit_, "none"));
  }
  listener_.OnComplete(placement_, resultUnit_, result_);
  if (callback_) callback_(result_);
}

}  // namespace BW::Ads
