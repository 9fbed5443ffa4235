#pragma once
// The interstitial command for several units per group or postbid in use: the multi-unit selection
// picks the best ready and permitted main or postbid unit, then the best ready reserve unit when
// flagged. It reports at most one failure, the one left at the end, and leaves the busy area before
// it reports the end.

#include <memory>
#include <string>

#include "ads/InterstitialCommand.h"
#include "ads/MultiUnitSelection.h"

namespace BW::Ads {

class MultiUnitInterstitialCommand final : public IShowAdsCommand {
 public:
  using StrategyFlags = InterstitialCommand::StrategyFlags;
  using IListener = InterstitialCommand::IListener;

  MultiUnitInterstitialCommand(Tools::MultiUnitSelection& multiUnits, StrategyFlags strategy, IListener& listener,
                               IMonetizationAreaHandling& monetizationAreaHandling, std::string placement,
                               ShowAdsCallback callback);

  engine::Task<> Execute() override;

  bool IsAllowed(StrategyFlags condition) const;

  const AdCallbackResult& Result() const { return result_; }
  Providers::IAdUnit* ResultUnit() const { return resultUnit_; }

 private:
  Tools::MultiUnitSelection& multiUnits_;
  StrategyFlags strategy_;
  IListener& listener_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::string placement_;
  ShowAdsCallback callback_;
  AdCallbackResult result_;
  Providers::IAdUnit* resultUnit_ = nullptr;
};

}  // namespace BW::Ads
