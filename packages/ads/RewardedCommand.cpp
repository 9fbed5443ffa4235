#include "ads/RewardedCommand.h"

namespace BW::Ads {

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

engine::Task<> RewardedCommand::Execute() { co_return; }
engine::Task<> RewardedCommand::FallBackToDoubleInterstitial() { return engine::CompletedTask(); }
bool RewardedCommand::CanFallbackToInterstitial(AdChannel) const { return false; }
bool RewardedCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }
void RewardedCommand::ReportWillShow() {}
void RewardedCommand::TryRecover(const AdCallbackResult&, Providers::IAdUnit*) {}

RewardedWithDoubleInterstitialFallbackCommand::RewardedWithDoubleInterstitialFallbackCommand(
    const AdUnits& adUnits, Tools::MultiUnitSelection&, RewardedCommand::IListener& listener,
    DoubleInterstitialCommand::IListener& doubleInterstitialListener, AdsTimeoutSource& timeoutController,
    IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan, std::string placement,
    StrategyFlags strategy, InterstitialCommand::StrategyFlags, ShowAdsCallback callback,
    InternetReachability internetReachable)
    : RewardedCommand(adUnits, listener, timeoutController, monetizationAreaHandling, timeoutSpan, std::move(placement),
                      strategy, std::move(callback), std::move(internetReachable)),
      rewardedListener_(listener),
      doubleInterstitialListener_(doubleInterstitialListener) {}

engine::Task<> RewardedWithDoubleInterstitialFallbackCommand::FallBackToDoubleInterstitial() {
  return engine::CompletedTask();
}
bool RewardedWithDoubleInterstitialFallbackCommand::CanFallbackToInterstitial(AdChannel channel) const {
  return RewardedCommand::CanFallbackToInterstitial(channel);
}
void RewardedWithDoubleInterstitialFallbackCommand::SetCurtain(bool) {}
void RewardedWithDoubleInterstitialFallbackCommand::OnStepStarted(DoubleInterstitialCommand::Step, Providers::IAdUnit*) {}
void RewardedWithDoubleInterstitialFallbackCommand::OnStepCompleted(DoubleInterstitialCommand::Step,
                                                                    Providers::IAdUnit*, const AdCallbackResult&) {}
void RewardedWithDoubleInterstitialFallbackCommand::OnError(const std::string&, Providers::IAdUnit*, const AdFailure&) {}
void RewardedWithDoubleInterstitialFallbackCommand::OnComplete(const std::string&, const AdCallbackResult&,
                                                               const AdCallbackResult&) {}
void RewardedWithDoubleInterstitialFallbackCommand::OnDoubleInterstitialComplete(const AdCallbackResult&) {}

}  // namespace BW::Ads
