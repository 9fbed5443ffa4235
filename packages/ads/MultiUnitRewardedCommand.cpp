/*
 * Serves a rewarded request: it makes sure the main group is loaded, shows the best main or
 * postbid rewarded unit, and turns to interstitials if that did not succeed. result_ and
 * resultUnit_ carry the standing answer through the load, the show and the fallbacks, and a
 * fallback changes them only when it succeeds. The area is held until the callback has returned.
 * The derived command at the end plugs a double interstitial into the same walk through a virtual
 * step.
 */
#include "ads/MultiUnitRewardedCommand.h"

#include <algorithm>

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Commands::PlacementOrNull;
using Commands::UnitIdOr;
using Tools::AdShowContext;
using Tools::AdsDebug;

MultiUnitRewardedCommand::MultiUnitRewardedCommand(Tools::MultiUnitSelection& multiUnits, IListener& listener,
                                                   Tools::AdsLoadingObserver& loadingObserver,
                                                   Loader::IAdsLoader& adsLoader, AdsTimeoutSource& timeoutController,
                                                   IMonetizationAreaHandling& monetizationAreaHandling,
                                                   std::optional<double> timeoutSpan, std::string placement,
                                                   StrategyFlags strategy, ShowAdsCallback callback,
                                                   InternetReachability internetReachable)
    : multiUnits_(multiUnits),
      adsLoader_(adsLoader),
      loadingObserver_(loadingObserver),
      listener_(listener),
      timeoutController_(timeoutController),
      monetizationAreaHandling_(monetizationAreaHandling),
      timeoutSpan_(timeoutSpan),
      placement_(std::move(placement)),
      callback_(std::move(callback)),
      strategy_(strategy),
      internetReachable_(std::move(internetReachable)) {}

bool MultiUnitRewardedCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

// The step Execute takes when both interstitial flags are set. In this class it does nothing and
// completes at once, leaving the earlier failure as the answer; the derived command overrides it.
engine::Task<> MultiUnitRewardedCommand::FallBackToDoubleInterstitial() { return engine::CompletedTask(); }

// Show can run up to three times in one command, for the rewarded unit, the interstitial and the
// reserve interstitial, but the listener hears OnWillShow once.
void MultiUnitRewardedCommand::ReportWillShow() {
  if (haveReportedWillShow_) return;
  haveReportedWillShow_ = true;
  listener_.OnWillShow(placement_);
}

void MultiUnitRewardedCommand::SetResult(const AdCallbackResult& result, Providers::IAdUnit* unit) {
  result_ = result;
  resultUnit_ = unit;
}

// Answers whether the group has an ad loaded; a success here means loaded, not shown. The quick
// answers come first and the wait last. The ready check precedes the connection check, so an ad
// that is already loaded can still be used offline.
engine::Task<AdCallbackResult> MultiUnitRewardedCommand::GroupLoad(
    std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> units, AdChannel channel) {
  if (units.empty()) co_return AdCallbackResult::NotReady();
  const auto ready = std::find_if(units.begin(), units.end(), [](const auto& unit) { return unit->IsReady(); });
  if (ready != units.end()) {
    AdsDebug::Log("rewarded ad is already loaded, placement=" + placement_ + ", unit=" + (*ready)->AdUnitId());
    co_return AdCallbackResult::Completed();
  }
  // Without a reachability function the network is taken as reachable.
  if (internetReachable_ && !internetReachable_()) {
    AdsDebug::Log("can't show rewarded ad while internet not reachable, placement=" + PlacementOrNull(placement_));
    co_return AdCallbackResult::FromFailure(AdFailure::NoConnection());
  }
  // One unit that is not switched off for debugging, or is not a rewarded unit, is enough to go on
  // to the wait. The empty group was answered above; all_of would be true for it.
  const bool allDebugNotReady = std::all_of(units.begin(), units.end(), [](const auto& unit) {
    const auto* rewarded = dynamic_cast<const Providers::IRewardedAdUnit*>(unit.get());
    return rewarded && rewarded->IsNotReadyDebug();
  });
  if (allDebugNotReady) co_return AdCallbackResult::FromFailure(AdFailure::NotReady());
  // A span of 0 means do not wait: nothing is ready, so the answer is NotReady at once. A positive
  // span limits the wait below, and no span leaves the default token, which sets no time limit.
  if (timeoutSpan_ && *timeoutSpan_ == 0) co_return AdCallbackResult::NotReady();

  std::string report = "Load rewarded, channel=" + ToLogString(channel) + ":\n";
  adsLoader_.FlushScheduledLoading(Ad::Rewarded, channel, &report);
  AdsDebug::Log(report);

  engine::CancellationToken token;
  if (timeoutSpan_) token = timeoutController_.Token(*timeoutSpan_);
  // The observer answers a fired token itself, with the group's state at that moment.
  auto wait = engine::SuppressCancellationThrow(loadingObserver_.WhenLoaded(Ad::Rewarded, channel, token));
  const auto [canceled, result] = co_await wait;
  // Read before Reset, so that the flag still describes this wait. Reset then runs on every
  // outcome of the wait, leaving the shared timeout source ready for its next use.
  const bool timedOut = timeoutController_.IsTimedOut();
  timeoutController_.Reset();
  // Cancellation arrives as a flag instead of an exception. If it came from the timeout, the
  // observer's intermediate result is the answer; any other cancellation is NotReady.
  if (!canceled) co_return result;
  if (timedOut) co_return loadingObserver_.GetIntermediateResult(Ad::Rewarded, channel);
  co_return AdCallbackResult::NotReady();
}

// A failed load is reported but does not end the command, since Execute still looks for a unit
// afterwards. OnLoadEnded follows OnLoadStarted on failure as well. GroupLoad gets its own copy of
// the list, so units can still name the first unit in the error.
engine::Task<> MultiUnitRewardedCommand::MainLoad() {
  listener_.OnLoadStarted();
  const auto units = multiUnits_.GetPermittedUnits(Ad::Rewarded, AdChannel::Main,
                                                   AdShowContext::RewardedAd(placement_, false));
  auto load = GroupLoad(units, AdChannel::Main);
  result_ = co_await load;
  resultUnit_ = nullptr;
  if (!result_.Success) {
    listener_.OnError(placement_, Ad::Rewarded, units.empty() ? nullptr : units.front().get(), result_.Failure);
    AdsDebug::Log("failed to load rewarded ad, reason=" + std::string(EnumName(result_.Failure.Reason)) +
                  ", placement=" + placement_ + ", channel=main");
  }
  listener_.OnLoadEnded();
}

// Needs a unit, as it is dereferenced without a check. The first show sets the result either way,
// while a fallback sets it only on success. If the rewarded ad fails with FailedToDisplay and the
// interstitial with NoFill, both are reported as errors, but the requester gets FailedToDisplay
// with the rewarded unit.
engine::Task<> MultiUnitRewardedCommand::Show(std::shared_ptr<Providers::IFullscreenAdUnit> unit, bool isFallback) {
  ReportWillShow();
  AdsDebug::Log("show " + ToLogString(unit->Type()) + ", placement=" + PlacementOrNull(placement_) +
                ", unit=" + unit->AdUnitId());
  auto show = Commands::ShowUnit(unit, placement_);
  const AdCallbackResult result = co_await show;
  const bool successful = IsSuccessfulShow(result);
  if (successful || !isFallback) SetResult(result, unit.get());
  if (!successful) {
    // Reported as a rewarded failure even for an interstitial fallback: it failed a rewarded request.
    listener_.OnError(placement_, Ad::Rewarded, unit.get(), result.Failure);
    AdsDebug::Log("failed to show " + std::string(unit->Type() == Ad::Rewarded ? "Rewarded" : "Interstitial") +
                  ", reason=" + ToLogString(result.Failure.Reason) + ", placement=" + placement_ +
                  ", unit=" + unit->AdUnitId());
  }
}

engine::Task<> MultiUnitRewardedCommand::ReserveInterstitialFallback() {
  AdsDebug::Log("falling back to reserve interstitial");
  const auto unit =
      multiUnits_.Select(Ad::Interstitial, AdChannel::Reserve, AdShowContext::RewardedAd(placement_, true), true);
  // Returning here leaves result_ alone, so the failure that led to the fallback remains the final
  // answer.
  if (!unit || !unit->IsReady()) {
    AdsDebug::Log("reserve interstitial fallback not ready");
    co_return;
  }
  listener_.OnStepStarted(Step::ShowReserveInterstitial, unit.get());
  co_await Show(unit, true);
}

engine::Task<> MultiUnitRewardedCommand::Execute() {
  MonetizationScope scope(monetizationAreaHandling_);

  listener_.OnStepStarted(Step::LoadMainRewarded, nullptr);
  co_await MainLoad();

  // Runs even after a failed load: the load covered the main channel only, and a postbid unit may
  // still be ready.
  const auto unit = multiUnits_.SelectMainWithPostbid(Ad::Rewarded, AdShowContext::RewardedAd(placement_, false), true);
  if (unit && unit->IsReady()) {
    listener_.OnStepStarted(Step::ShowMainRewarded, unit.get());
    co_await Show(unit, false);
  } else {
    AdsDebug::Log("rewarded ad not ready");
    // This may be null. A load that failed keeps its own reason, so with NoConnection and no ready
    // unit the requester is told NoConnection, not NotReady.
    resultUnit_ = unit.get();
    // The load counts any filled unit of the group, also one the controller will not let show or one
    // switched not ready for debugging; nothing was shown, so nothing may be rewarded.
    if (result_.Success) result_ = AdCallbackResult::NotReady();
  }

  if (!IsSuccessfulShow(result_)) {
    // HasAllFlags needs both bits here, so UseDoubleInterstitials alone starts no fallback. This
    // test has to come before the single-flag one, which is also true when both are set.
    if (IsAllowed(StrategyFlags::FallbackToInterstitials | StrategyFlags::UseDoubleInterstitials)) {
      co_await FallBackToDoubleInterstitial();
    } else if (IsAllowed(StrategyFlags::FallbackToInterstitials)) {
      AdsDebug::Log("falling back to interstitial");
      const auto inter =
          multiUnits_.SelectMainWithPostbid(Ad::Interstitial, AdShowContext::RewardedAd(placement_, true), true);
      if (inter && inter->IsReady()) {
        listener_.OnStepStarted(Step::ShowMainInterstitial, inter.get());
        co_await Show(inter, true);
      } else {
        AdsDebug::Log("interstitial fallback not ready");
      }
      // FallbackToInterstitials already holds in this branch, so FallbackToReserve decides. The
      // reserve is tried both when the interstitial failed and when none was ready.
      if (!IsSuccessfulShow(result_) &&
          IsAllowed(StrategyFlags::FallbackToReserve | StrategyFlags::FallbackToInterstitials)) {
        co_await ReserveInterstitialFallback();
      }
    }
  }

  Commands::ReportRewardedEnd(listener_, placement_, resultUnit_, result_);
  if (callback_) callback_(result_);
  scope.Dispose();
}

// placement is copied into the base because the inner command needs it again below, whereas
// callback is moved since only the base uses it. The lambda captures this, so the inner command
// must not run after this object is gone.
MultiUnitRewardedWithDoubleInterstitialFallbackCommand::MultiUnitRewardedWithDoubleInterstitialFallbackCommand(
    const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits, Tools::AdsLoadingObserver& loadingObserver,
    Loader::IAdsLoader& adsLoader, RewardedCommand::IListener& listener,
    DoubleInterstitialCommand::IListener& doubleInterstitialListener, AdsTimeoutSource& timeoutController,
    IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan, std::string placement,
    StrategyFlags strategy, InterstitialCommand::StrategyFlags doubleInterstitialStrategy, ShowAdsCallback callback,
    InternetReachability internetReachable)
    : MultiUnitRewardedCommand(multiUnits, listener, loadingObserver, adsLoader, timeoutController,
                               monetizationAreaHandling, timeoutSpan, placement, strategy, std::move(callback),
                               std::move(internetReachable)),
      DoubleInterstitialFallbackRelay(listener, doubleInterstitialListener) {
  doubleInterstitialCommand_ = BuildDoubleInterstitialCommand(
      adUnits, multiUnits, monetizationAreaHandling, placement, strategy, doubleInterstitialStrategy,
      [this](const AdCallbackResult& result) {
        // Runs as the inner command's callback, before Execute reports the end, so a recovered
        // result is the one the requester receives. When ReportRecovery returns false, the
        // rewarded failure stands.
        if (Commands::ReportRecovery(result, Placement(), lastAttemptedInterUnit_))
          SetResult(result, lastAttemptedInterUnit_);
      });
}

engine::Task<> MultiUnitRewardedWithDoubleInterstitialFallbackCommand::FallBackToDoubleInterstitial() {
  // The inner command holds the area as well, so the counter goes 1, 2, 1 and reaches 0 only when
  // the outer Execute leaves; AreaLeft is not raised in between.
  return doubleInterstitialCommand_->Execute();
}

}  // namespace BW::Ads
