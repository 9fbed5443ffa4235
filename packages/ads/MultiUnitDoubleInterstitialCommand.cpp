#include "ads/MultiUnitDoubleInterstitialCommand.h"

namespace BW::Ads {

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

engine::Task<> MultiUnitDoubleInterstitialCommand::Execute() { co_return; }

bool MultiUnitDoubleInterstitialCommand::IsAllowed(StrategyFlags condition) const {
  return HasAllFlags(strategy_, condition);
}

bool MultiUnitDoubleInterstitialCommand::CanFallbackToReserve() { return false; }

}  // namespace BW::Ads
