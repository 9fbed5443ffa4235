#include "ads/MultiUnitInterstitialCommand.h"

namespace BW::Ads {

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

engine::Task<> MultiUnitInterstitialCommand::Execute() { co_return; }

bool MultiUnitInterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

}  // namespace BW::Ads
