#pragma once
// The double interstitial with units chosen by the multi-unit selection: the best main or postbid
// interstitial, one frame, the best second-interstitial unit. A missing unit answers NotReady without
// a step report or an error; otherwise as DoubleInterstitialCommand.

#include <memory>
#include <string>

#include "ads/DoubleInterstitialCommand.h"
#include "ads/MultiUnitSelection.h"

namespace BW::Ads {

class MultiUnitDoubleInterstitialCommand final : public IShowAdsCommand {
 public:
  using Step = DoubleInterstitialCommand::Step;
  using StrategyFlags = InterstitialCommand::StrategyFlags;
  using IListener = DoubleInterstitialCommand::IListener;

  // `usage` is DoubleInterstitial from the controller, RewardedAd from a rewarded command's fallback.
  MultiUnitDoubleInterstitialCommand(Tools::MultiUnitSelection& multiUnits, IListener& listener,
                                     IMonetizationAreaHandling& monetizationAreaHandling, std::string placement,
                                     StrategyFlags strategy, Tools::AdShowContext::UsagePurpose usage,
                                     ShowAdsCallback callback);

  engine::Task<> Execute() override;

  bool IsAllowed(StrategyFlags condition) const;
  bool CanFallbackToReserve();

 private:
  struct StepOutcome {
    AdCallbackResult result;
    std::shared_ptr<Providers::IFullscreenAdUnit> unit;
  };
  engine::Task<StepOutcome> ShowFirst();
  engine::Task<AdCallbackResult> ShowAndReport(std::shared_ptr<Providers::IFullscreenAdUnit> unit, Step step);

  Tools::MultiUnitSelection& multiUnits_;
  IListener& listener_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::string placement_;
  ShowAdsCallback callback_;
  StrategyFlags strategy_;
  Tools::AdShowContext::UsagePurpose usagePurpose_;
};

}  // namespace BW::Ads
