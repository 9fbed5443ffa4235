#pragma once
// The rewarded command for several main rewarded units or postbid in use: it waits until any
// permitted main rewarded unit holds an ad (through the loader and the loading observer, under the
// time limit), shows the best ready main or postbid rewarded unit the selection picks, then by the
// flags falls back to the best interstitial and a reserve interstitial (or a double interstitial).
// A fill that cannot be shown (the controller refuses the unit, or its debug switch says not ready)
// never counts as a success: the result becomes NotReady and the fallbacks run, so no reward is
// granted without a shown ad. The callback runs while the busy area is still held.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsLoadingObserver.h"
#include "ads/MultiUnitSelection.h"
#include "ads/ParallelAdsLoader.h"
#include "ads/RewardedCommand.h"

namespace BW::Ads {

class MultiUnitRewardedCommand : public IShowAdsCommand {
 public:
  using Step = RewardedCommand::Step;
  using StrategyFlags = RewardedCommand::StrategyFlags;
  using IListener = RewardedCommand::IListener;

  MultiUnitRewardedCommand(Tools::MultiUnitSelection& multiUnits, IListener& listener,
                           Tools::AdsLoadingObserver& loadingObserver, Loader::IAdsLoader& adsLoader,
                           AdsTimeoutSource& timeoutController, IMonetizationAreaHandling& monetizationAreaHandling,
                           std::optional<double> timeoutSpan, std::string placement, StrategyFlags strategy,
                           ShowAdsCallback callback, InternetReachability internetReachable = {});

  engine::Task<> Execute() override;
  virtual engine::Task<> FallBackToDoubleInterstitial();

  bool IsAllowed(StrategyFlags condition) const;
  static bool IsSuccessfulShow(const AdCallbackResult& result) { return RewardedCommand::IsSuccessfulShow(result); }
  void ReportWillShow();

  const AdCallbackResult& Result() const { return result_; }
  Providers::IAdUnit* ResultUnit() const { return resultUnit_; }

 protected:
  const std::string& Placement() const { return placement_; }
  StrategyFlags Strategy() const { return strategy_; }
  void SetResult(const AdCallbackResult& result, Providers::IAdUnit* unit);

 private:
  engine::Task<> MainLoad();
  engine::Task<AdCallbackResult> GroupLoad(std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> units,
                                           AdChannel channel);
  engine::Task<> Show(std::shared_ptr<Providers::IFullscreenAdUnit> unit, bool isFallback);
  engine::Task<> ReserveInterstitialFallback();

  Tools::MultiUnitSelection& multiUnits_;
  Loader::IAdsLoader& adsLoader_;
  Tools::AdsLoadingObserver& loadingObserver_;
  IListener& listener_;
  AdsTimeoutSource& timeoutController_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::optional<double> timeoutSpan_;
  std::string placement_;
  ShowAdsCallback callback_;
  StrategyFlags strategy_;
  InternetReachability internetReachable_;
  bool haveReportedWillShow_ = false;
  AdCallbackResult result_;
  Providers::IAdUnit* resultUnit_ = nullptr;
};

// A multi-unit rewarded command whose interstitial fallbacks are replaced by a double interstitial
// when both FallbackToInterstitials and UseDoubleInterstitials are set. Nothing in the game builds it.
class MultiUnitRewardedWithDoubleInterstitialFallbackCommand final
    : public MultiUnitRewardedCommand,
      public Commands::DoubleInterstitialFallbackRelay {
 public:
  MultiUnitRewardedWithDoubleInterstitialFallbackCommand(
      const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits, Tools::AdsLoadingObserver& loadingObserver,
      Loader::IAdsLoader& adsLoader, RewardedCommand::IListener& listener,
      DoubleInterstitialCommand::IListener& doubleInterstitialListener, AdsTimeoutSource& timeoutController,
      IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan, std::string placement,
      StrategyFlags strategy, InterstitialCommand::StrategyFlags doubleInterstitialStrategy, ShowAdsCallback callback,
      InternetReachability internetReachable = {});

  engine::Task<> FallBackToDoubleInterstitial() override;

 private:
  std::unique_ptr<IShowAdsCommand> doubleInterstitialCommand_;
};

}  // namespace BW::Ads
