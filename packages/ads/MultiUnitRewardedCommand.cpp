#include "ads/MultiUnitRewardedCommand.h"

namespace BW::Ads {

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

engine::Task<> MultiUnitRewardedCommand::Execute() { co_return; }
engine::Task<> MultiUnitRewardedCommand::FallBackToDoubleInterstitial() { return engine::CompletedTask(); }
bool MultiUnitRewardedCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }
void MultiUnitRewardedCommand::ReportWillShow() {}
void MultiUnitRewardedCommand::SetResult(const AdCallbackResult& result, Providers::IAdUnit* unit) {
  result_ = result;
  resultUnit_ = unit;
}

MultiUnitRewardedWithDoubleInterstitialFallbackCommand::MultiUnitRewardedWithDoubleInterstitialFallbackCommand(
    const AdUnits&, Tools::MultiUnitSelection& multiUnits, Tools::AdsLoadingObserver& loadingObserver,
    Loader::IAdsLoader& adsLoader, RewardedCommand::IListener& listener,
    DoubleInterstitialCommand::IListener& doubleInterstitialListener, AdsTimeoutSource& timeoutController,
    IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan, std::string placement,
    StrategyFlags strategy, InterstitialCommand::StrategyFlags, ShowAdsCallback callback,
    InternetReachability internetReachable)
    : MultiUnitRewardedCommand(multiUnits, listener, loadingObserver, adsLoader, timeoutController,
                               monetizationAreaHandling, timeoutSpan, std::move(placement), strategy,
                               std::move(callback), std::move(internetReachable)),
      rewardedListener_(listener),
      doubleInterstitialListener_(doubleInterstitialListener) {}

engine::Task<> MultiUnitRewardedWithDoubleInterstitialFallbackCommand::FallBackToDoubleInterstitial() {
  return engine::CompletedTask();
}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::SetCurtain(bool) {}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::OnStepStarted(DoubleInterstitialCommand::Step,
                                                                           Providers::IAdUnit*) {}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::OnStepCompleted(DoubleInterstitialCommand::Step,
                                                                             Providers::IAdUnit*,
                                                                             const AdCallbackResult&) {}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::OnError(const std::string&, Providers::IAdUnit*,
                                                                     const AdFailure&) {}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::OnComplete(const std::string&, const AdCallbackResult&,
                                                                        const AdCallbackResult&) {}
void MultiUnitRewardedWithDoubleInterstitialFallbackCommand::OnDoubleInterstitialComplete(const AdCallbackResult&) {}

}  // namespace BW::Ads
