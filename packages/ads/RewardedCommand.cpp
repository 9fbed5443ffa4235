/*
 * Carries one rewarded request through a fixed order of ad units until a show counts as
 * successful, then reports the outcome to the listener and after it to the callback. Execute
 * enters each later step only while result_ is unsuccessful, so result_ and resultUnit_ are the
 * state that links the steps. The postbid and main steps write them outright, while fallbacks go
 * through TryRecover and replace them on success alone. The relay lets an inner double
 * interstitial command serve as one fallback: it passes the inner events to the rewarded listener,
 * and the inner callback brings the outcome back through TryRecover.
 */
#include "ads/RewardedCommand.h"

#include "ads/AdsDebug.h"
#include "ads/MultiUnitDoubleInterstitialCommand.h"

namespace BW::Ads {

using Commands::FirstOf;
using Commands::PlacementOrNull;
using Commands::UnitIdOr;
using Tools::AdsDebug;

// The units, the listener, the timeout source and the area are held by reference, so they must
// outlive the command, including an Execute that is still suspended.
RewardedCommand::RewardedCommand(const AdUnits& adUnits, IListener& listener, AdsTimeoutSource& timeoutController,
                                 IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan,
                                 std::string placement, StrategyFlags strategy, ShowAdsCallback callback,
                                 InternetReachability internetReachable)
    : adUnits_(adUnits),
      listener_(listener),
      timeoutController_(timeoutController),
      monetizationAreaHandling_(monetizationAreaHandling),
      timeoutSpan_(timeoutSpan),
      placement_(std::move(placement)),
      strategy_(strategy),
      callback_(std::move(callback)),
      internetReachable_(std::move(internetReachable)) {}

bool RewardedCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

// The flags joined in a condition must all be set: with FallbackToInterstitials alone, Main passes
// but Reserve does not, as it also needs FallbackToReserve. SecondInter lands in the default and
// is refused here, which sends Execute to the single main interstitial.
bool RewardedCommand::CanFallbackToInterstitial(AdChannel channel) const {
  switch (channel) {
    case AdChannel::Main: return IsAllowed(StrategyFlags::FallbackToInterstitials);
    case AdChannel::Reserve: return IsAllowed(StrategyFlags::FallbackToReserve | StrategyFlags::FallbackToInterstitials);
    case AdChannel::Postbid: return IsAllowed(StrategyFlags::FallbackToInterstitials | StrategyFlags::UsePostbid);
    default: return false;
  }
}

// Completes at once and leaves result_ as it was. Execute gets here only if an override of
// CanFallbackToInterstitial accepts SecondInter.
engine::Task<> RewardedCommand::FallBackToDoubleInterstitial() { return engine::CompletedTask(); }

void RewardedCommand::ReportWillShow() {
  // One command may try several units, yet the listener must hear of a coming show once. The flag
  // is set before the call, so a nested call also returns early.
  if (haveReportedWillShow_) return;
  haveReportedWillShow_ = true;
  listener_.OnWillShow(placement_);
}

void RewardedCommand::TryRecover(const AdCallbackResult& recovery, Providers::IAdUnit* unit) {
  // Keeping the earlier result on failure means the command ends with the reason of the main unit:
  // a main NotReady followed by an interstitial NoFill is still reported as NotReady.
  if (!Commands::ReportRecovery(recovery, placement_, unit)) return;
  result_ = recovery;
  resultUnit_ = unit;
}

engine::Task<AdCallbackResult> RewardedCommand::Show(std::shared_ptr<Providers::IFullscreenAdUnit> unit) {
  // Leaves before ReportWillShow, so a missing or unready unit never announces a show.
  if (!unit || !unit->IsReady()) co_return AdCallbackResult::NotReady();
  ReportWillShow();
  AdsDebug::Log("show " + ToLogString(unit->Type()) + ", placement=" + PlacementOrNull(placement_) +
                ", channel=" + ToLogString(unit->Channel()));
  auto show = Commands::ShowUnit(unit, placement_);
  co_return co_await show;
}

engine::Task<> RewardedCommand::PostbidShow(std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  AdsDebug::Log("showing postbid rewarded ad, placement=" + placement_);
  auto show = Show(unit);
  // A failure is stored as well, but it does not last: Execute then goes on to the main load,
  // which overwrites it.
  result_ = co_await show;
  resultUnit_ = unit.get();
  if (!IsSuccessfulShow(result_)) {
    listener_.OnError(placement_, Ad::Rewarded, unit.get(), result_.Failure);
    AdsDebug::Log("failed to show rewarded ad, reason=" + ToLogString(result_.Failure.Reason) +
                  ", placement=" + placement_ + ", channel=postbid");
  }
}

engine::Task<AdCallbackResult> RewardedCommand::Load(std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  if (!unit) co_return AdCallbackResult::NotReady();
  // Tested before the connection and the limit, so an ad that is already loaded can be shown
  // offline or with a limit of 0.
  if (unit->IsReady()) {
    AdsDebug::Log("rewarded ad is already loaded, placement=" + placement_ + ", channel=" + ToLogString(unit->Channel()));
    co_return AdCallbackResult::Completed();
  }
  if (internetReachable_ && !internetReachable_()) {
    AdsDebug::Log("can't show rewarded ad while internet not reachable, placement=" + PlacementOrNull(placement_));
    co_return AdCallbackResult::FromFailure(AdFailure::NoConnection());
  }
  // A limit of 0 means no waiting: the load is not even started and the fallbacks get their turn
  // at once.
  if (timeoutSpan_ && *timeoutSpan_ == 0) co_return AdCallbackResult::NotReady();

  AdsDebug::Log("load rewarded, channel=" + ToLogString(unit->Channel()));
  engine::CancellationToken token;
  // Without a limit the token stays default-constructed and the timeout source is never started.
  if (timeoutSpan_) token = timeoutController_.Token(*timeoutSpan_);
  // The unit answers its load callbacks only on a fill or StopLoading, so only the limit ends a wait
  // without a fill.
  auto load = engine::SuppressCancellationThrow(engine::AttachExternalCancellation(Commands::LoadUnit(unit), token));
  const auto [canceled, result] = co_await load;
  // Read before Reset, which clears the timed-out state.
  const bool timedOut = timeoutController_.IsTimedOut();
  // Needed after a fill too, or the limit would keep running past the load it was meant for.
  timeoutController_.Reset();
  if (!canceled) co_return result;
  // A cancellation that did not come from the limit is reported as NotReady, not as Timeout.
  if (!timedOut) co_return AdCallbackResult::NotReady();
  // The token ended only the wait in this coroutine; this call makes the unit answer its load
  // callbacks, which would otherwise stay pending until a fill.
  unit->StopLoading();
  co_return AdCallbackResult::FromFailure(AdFailure::Timeout());
}

// OnLoadStarted and OnLoadEnded enclose every outcome, even one that Load answers at once, and an
// error is reported between them. A success stored here means loaded, not shown, so Execute must
// follow it with MainShow before result_ is read as the result of a show.
engine::Task<> RewardedCommand::MainLoad(std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  listener_.OnLoadStarted();
  auto load = Load(unit);
  result_ = co_await load;
  resultUnit_ = unit.get();
  if (!result_.Success) {
    listener_.OnError(placement_, Ad::Rewarded, unit.get(), result_.Failure);
    AdsDebug::Log("failed to load rewarded ad, reason=" + ToLogString(result_.Failure.Reason) +
                  ", placement=" + placement_ + ", unit=" + UnitIdOr(unit.get(), "none"));
  }
  listener_.OnLoadEnded();
}

engine::Task<> RewardedCommand::MainShow(std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  auto show = Show(unit);
  // Replaces the success of the load, so a failed show opens the way to the fallbacks.
  result_ = co_await show;
  resultUnit_ = unit.get();
  if (!IsSuccessfulShow(result_)) {
    listener_.OnError(placement_, Ad::Rewarded, unit.get(), result_.Failure);
    AdsDebug::Log("failed to show rewarded ad, reason=" + ToLogString(result_.Failure.Reason) +
                  ", placement=" + placement_ + ", channel=main unit=" + UnitIdOr(unit.get(), "none"));
  }
}

engine::Task<> RewardedCommand::FallBackStep(Step step, std::shared_ptr<Providers::IFullscreenAdUnit> unit) {
  listener_.OnStepStarted(step, unit.get());
  // A missing unit skips the step silently after its announcement.
  if (!unit) co_return;
  AdsDebug::Log("recovering rewarded ad with " + ToLogString(unit->Channel()) + " " + ToLogString(unit->Type()) +
                " unit, placement=" + placement_ + ", unit=" + unit->AdUnitId());
  auto show = Show(unit);
  const AdCallbackResult recovery = co_await show;
  // The error carries the unit's own type because a fallback for a rewarded ad may be an
  // interstitial.
  if (!IsSuccessfulShow(recovery)) listener_.OnError(placement_, unit->Type(), unit.get(), recovery.Failure);
  TryRecover(recovery, unit.get());
}

engine::Task<> RewardedCommand::Execute() {
  MonetizationScope scope(monetizationAreaHandling_);

  if (IsAllowed(StrategyFlags::UsePostbid)) {
    const auto unit = FirstOf(adUnits_.PostbidRewarded);
    listener_.OnStepStarted(Step::ShowPostbidRewarded, unit.get());
    co_await PostbidShow(unit);
  }
  // Without the postbid step result_ still has its initial value, which does not count as
  // successful, so the main load runs. No flag guards this step.
  if (!IsSuccessfulShow(result_)) {
    const auto unit = FirstOf(adUnits_.MainRewardedAd);
    listener_.OnStepStarted(Step::LoadMainRewarded, unit.get());
    co_await MainLoad(unit);
    // Tests Success and not IsSuccessfulShow, since this is the result of a load.
    if (result_.Success) {
      listener_.OnStepStarted(Step::ShowMainRewarded, unit.get());
      co_await MainShow(unit);
    }
  }
  if (!IsSuccessfulShow(result_) && IsAllowed(StrategyFlags::FallbackToReserve)) {
    co_await FallBackStep(Step::ShowReserveRewarded, FirstOf(adUnits_.ReserveRewardedAd));
  }
  if (!IsSuccessfulShow(result_) && CanFallbackToInterstitial(AdChannel::Postbid)) {
    co_await FallBackStep(Step::ShowPostbidInterstitial, FirstOf(adUnits_.PostbidInterstitial));
  }
  if (!IsSuccessfulShow(result_)) {
    // The double interstitial stands in for the main interstitial, so one of the two runs at most.
    // It is asked for first because the flags that allow it also allow Main.
    if (CanFallbackToInterstitial(AdChannel::SecondInter)) {
      co_await FallBackToDoubleInterstitial();
    } else if (CanFallbackToInterstitial(AdChannel::Main)) {
      co_await FallBackStep(Step::ShowMainInterstitial, FirstOf(adUnits_.MainInterstitial));
    }
  }
  if (!IsSuccessfulShow(result_) && CanFallbackToInterstitial(AdChannel::Reserve)) {
    co_await FallBackStep(Step::ShowReserveInterstitial, FirstOf(adUnits_.ReserveInterstitial));
  }

  // The listener hears of the end before the callback does.
  Commands::ReportRewardedEnd(listener_, placement_, resultUnit_, result_);
  // Still busy here: a request made from the callback is refused.
  if (callback_) callback_(result_);
  scope.Dispose();
}

namespace Commands {

// The unit may be null and is then logged as "none". On a failure it appears in the log only, as
// OnFail takes no unit.
void ReportRewardedEnd(RewardedCommand::IListener& listener, const std::string& placement, Providers::IAdUnit* unit,
                       const AdCallbackResult& result) {
  if (RewardedCommand::IsSuccessfulShow(result)) {
    AdsDebug::Log("rewarded ad succeeded, placement=" + placement + ", unit=" + UnitIdOr(unit, "none"));
    listener.OnSuccess(placement, unit, result);
  } else {
    AdsDebug::Log("rewarded ad failed, reason=" + ToLogString(result.Failure.Reason) + ", placement=" + placement +
                  ", unit=" + UnitIdOr(unit, "none"));
    listener.OnFail(placement, result);
  }
}

// Accepts a null unit, which TryRecover passes on when the double interstitial ends before any of
// its steps has completed.
bool ReportRecovery(const AdCallbackResult& recovery, const std::string& placement, const Providers::IAdUnit* unit) {
  const std::string ad = unit ? ToLogString(unit->Type()) : std::string("none");
  const std::string channel = unit ? ToLogString(unit->Channel()) : std::string("none");
  if (RewardedCommand::IsSuccessfulShow(recovery)) {
    AdsDebug::Log("recovery succeed, placement=" + placement + ", ad=" + ad + ", channel=" + channel);
    return true;
  }
  AdsDebug::Log("recovery failed, reason=" + ToLogString(recovery.Failure.Reason) + ", placement=" + placement +
                ", ad=" + ad + ", channel=" + channel);
  return false;
}

void DoubleInterstitialFallbackRelay::SetCurtain(bool enable) { doubleInterstitialListener_.SetCurtain(enable); }

// The inner step is dropped: each one reaches the rewarded listener as the same substep, told
// apart by its unit.
void DoubleInterstitialFallbackRelay::OnStepStarted(DoubleInterstitialCommand::Step, Providers::IAdUnit* unit) {
  rewardedListener_.OnStepStarted(RewardedCommand::Step::ShowDoubleInterstitialSubstep, unit);
}

void DoubleInterstitialFallbackRelay::OnStepCompleted(DoubleInterstitialCommand::Step, Providers::IAdUnit* unit,
                                                      const AdCallbackResult&) {
  // Stored whatever the result was, so when the inner callback runs it finds the unit of the
  // latest completed step.
  lastAttemptedInterUnit_ = unit;
}

void DoubleInterstitialFallbackRelay::OnError(const std::string& placement, Providers::IAdUnit* unit,
                                              const AdFailure& failure) {
  // Without a unit there is no type to ask for, so the error is reported as an interstitial one.
  rewardedListener_.OnError(placement, unit ? unit->Type() : Ad::Interstitial, unit, failure);
}

// Empty because the outcome reaches the rewarded command through the callback given to the inner
// command.
void DoubleInterstitialFallbackRelay::OnComplete(const std::string&, const AdCallbackResult&, const AdCallbackResult&) {}

std::unique_ptr<IShowAdsCommand> DoubleInterstitialFallbackRelay::BuildDoubleInterstitialCommand(
    const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits, IMonetizationAreaHandling& monetizationAreaHandling,
    const std::string& placement, RewardedCommand::StrategyFlags strategy,
    InterstitialCommand::StrategyFlags doubleInterstitialStrategy, ShowAdsCallback callback) {
  // The postbid group counts only when the flag is set. With one main, one second and two postbid
  // interstitials, UsePostbid selects the multi-unit command; without the flag the same units give
  // the single-unit one.
  const bool postbidCompetes = HasAllFlags(strategy, RewardedCommand::StrategyFlags::UsePostbid) &&
                               adUnits.PostbidInterstitial.size() >= 2;
  if (adUnits.SecondInterstitial.size() <= 1 && adUnits.MainInterstitial.size() <= 1 && !postbidCompetes) {
    return std::make_unique<DoubleInterstitialCommand>(adUnits, *this, monetizationAreaHandling, placement,
                                                       std::move(callback), doubleInterstitialStrategy);
  }
  return std::make_unique<MultiUnitDoubleInterstitialCommand>(multiUnits, *this, monetizationAreaHandling, placement,
                                                              doubleInterstitialStrategy,
                                                              Tools::AdShowContext::UsagePurpose::RewardedAd,
                                                              std::move(callback));
}

}  // namespace Commands

RewardedWithDoubleInterstitialFallbackCommand::RewardedWithDoubleInterstitialFallbackCommand(
    const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits, RewardedCommand::IListener& listener,
    DoubleInterstitialCommand::IListener& doubleInterstitialListener, AdsTimeoutSource& timeoutController,
    IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan, std::string placement,
    StrategyFlags strategy, InterstitialCommand::StrategyFlags doubleInterstitialStrategy, ShowAdsCallback callback,
    InternetReachability internetReachable)
    : RewardedCommand(adUnits, listener, timeoutController, monetizationAreaHandling, timeoutSpan, placement, strategy,
                      std::move(callback), std::move(internetReachable)),
      DoubleInterstitialFallbackRelay(listener, doubleInterstitialListener) {
  // Built in the body, once both bases exist, because the inner command takes this object as its
  // listener and the callback captures `this`. The object must therefore stay at its address for
  // as long as the inner command is in use.
  doubleInterstitialCommand_ = BuildDoubleInterstitialCommand(
      adUnits, multiUnits, monetizationAreaHandling, placement, strategy, doubleInterstitialStrategy,
      [this](const AdCallbackResult& result) { TryRecover(result, lastAttemptedInterUnit_); });
}

engine::Task<> RewardedWithDoubleInterstitialFallbackCommand::FallBackToDoubleInterstitial() {
  // The task carries no result: the callback set in the constructor updates result_ through
  // TryRecover, and Execute reads it there afterwards.
  return doubleInterstitialCommand_->Execute();
}

bool RewardedWithDoubleInterstitialFallbackCommand::CanFallbackToInterstitial(AdChannel channel) const {
  if (channel == AdChannel::SecondInter) {
    // Both flags are required; with FallbackToInterstitials alone Execute falls through to the
    // single main interstitial.
    return IsAllowed(StrategyFlags::FallbackToInterstitials | StrategyFlags::UseDoubleInterstitials);
  }
  return RewardedCommand::CanFallbackToInterstitial(channel);
}

}  // namespace BW::Ads
