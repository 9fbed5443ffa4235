/*
 * Shows the best available main or postbid interstitial and, if that fails and the flag allows,
 * the best reserve unit. The selection object makes both choices; this command shows the chosen
 * unit and keeps the standing answer in result_ and resultUnit_. Failures are held back until the
 * walk is over, then the area is left and the end is reported.
 */
#include "ads/MultiUnitInterstitialCommand.h"

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Commands::PlacementOrNull;
using Tools::AdShowContext;
using Tools::AdsDebug;

MultiUnitInterstitialCommand::MultiUnitInterstitialCommand(Tools::MultiUnitSelection& multiUnits, StrategyFlags strategy,
                                                           IListener& listener,
                                                           IMonetizationAreaHandling& monetizationAreaHandling,
                                                           std::string placement, ShowAdsCallback callback)
    : multiUnits_(multiUnits),
      strategy_(strategy),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      callback_(std::move(callback)) {}

bool MultiUnitInterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

engine::Task<> MultiUnitInterstitialCommand::Execute() {
  MonetizationScope scope(monetizationAreaHandling_);

  const auto unit = multiUnits_.SelectMainWithPostbid(Ad::Interstitial, AdShowContext::Interstitial(placement_, false),
                                                      true);
  // A unit that is not ready is treated like a missing one: NotReady and no step report. It is
  // still remembered in resultUnit_ below, so the error can name it.
  if (!unit || !unit->IsReady()) {
    AdsDebug::Log("interstitial not ready");
    result_ = AdCallbackResult::NotReady();
  } else {
    // The step is ShowMain even when the chosen unit belongs to postbid; the log line tells the
    // channels apart.
    listener_.OnStepStarted(InterstitialCommand::Step::ShowMain, unit.get());
    AdsDebug::Log("show interstitial, placement=" + PlacementOrNull(placement_) + ", channel=" +
                  ToLogString(unit->Channel()) + ", unit=" + unit->AdUnitId());
    auto show = Commands::ShowUnit(unit, placement_);
    result_ = co_await show;
  }
  resultUnit_ = unit.get();

  if (!result_.Success && IsAllowed(StrategyFlags::FallbackToReserve)) {
    AdsDebug::Log("interstitial failed on main channel, switching to reserve channel");
    const auto reserve =
        multiUnits_.Select(Ad::Interstitial, AdChannel::Reserve, AdShowContext::Interstitial(placement_, true), true);
    if (reserve && reserve->IsReady()) {
      AdsDebug::Log("show reserve interstitial, placement=" + PlacementOrNull(placement_) +
                    ", unit=" + Commands::UnitIdOr(reserve.get(), "null"));
      listener_.OnStepStarted(InterstitialCommand::Step::ShowReserve, reserve.get());
      auto show = Commands::ShowUnit(reserve, placement_);
      const AdCallbackResult recovery = co_await show;
      // A failed reserve show is dropped: main FailedToDisplay and reserve NoFill end in one
      // error, FailedToDisplay, for the main unit.
      if (recovery.Success) {
        result_ = recovery;
        resultUnit_ = reserve.get();
      }
    }
  }
  // One report, for the failure that stands after every step.
  if (!result_.Success) listener_.OnError(placement_, resultUnit_, result_.Failure);

  scope.Dispose();
  // Success is set only from a show of an existing unit, and resultUnit_ is set along with it, so
  // resultUnit_ can be dereferenced in this branch.
  if (result_.Success) {
    AdsDebug::Log("interstitial was shown, time=" + Tools::InvariantNumber(Commands::UnscaledNow()) +
                  ", unit=" + Commands::UnitIdOr(resultUnit_, "none") + ", channel=" + ToLogString(resultUnit_->Channel()));
  }
  listener_.OnComplete(placement_, resultUnit_, result_);
  if (callback_) callback_(result_);
}

}  // namespace BW::Ads
