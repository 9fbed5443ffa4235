#include "ads/InterstitialCommand.h"

namespace BW::Ads {

InterstitialCommand::InterstitialCommand(const AdUnits& adUnits, IListener& listener,
                                         IMonetizationAreaHandling& monetizationAreaHandling, std::string placement,
                                         StrategyFlags strategy, ShowAdsCallback callback)
    : adUnits_(adUnits),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      strategy_(strategy),
      callback_(std::move(callback)) {}

engine::Task<> InterstitialCommand::Execute() { co_return; }

bool InterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

bool InterstitialCommand::CanFallbackToReserve() const { return false; }

}  // namespace BW::Ads
