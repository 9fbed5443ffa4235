#include "ads/DoubleInterstitialCommand.h"

#include <stdexcept>

namespace BW::Ads {

DoubleInterstitialCommand::CurtainScope::CurtainScope(IListener& listener) : listener_(&listener) {
  listener_->SetCurtain(true);
}

void DoubleInterstitialCommand::CurtainScope::Dispose() {
  if (auto* listener = std::exchange(listener_, nullptr)) listener->SetCurtain(false);
}

const char* DoubleInterstitialCommand::GetStepName(Step step) {
  switch (step) {
    case Step::ShowFirstAd: return "first";
    case Step::ShowSecondAd: return "second";
  }
  throw std::out_of_range("step");
}

DoubleInterstitialCommand::DoubleInterstitialCommand(const AdUnits& adUnits, IListener& listener,
                                                     IMonetizationAreaHandling& monetizationAreaHandling,
                                                     std::string placement, ShowAdsCallback callback,
                                                     StrategyFlags strategy)
    : adUnits_(adUnits),
      listener_(listener),
      monetizationAreaHandling_(monetizationAreaHandling),
      placement_(std::move(placement)),
      callback_(std::move(callback)),
      strategy_(strategy) {}

engine::Task<> DoubleInterstitialCommand::Execute() { co_return; }

bool DoubleInterstitialCommand::IsAllowed(StrategyFlags condition) const { return HasAllFlags(strategy_, condition); }

bool DoubleInterstitialCommand::CanFallbackToReserve() const { return false; }

}  // namespace BW::Ads
