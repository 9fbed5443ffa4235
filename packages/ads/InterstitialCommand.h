#pragma once
// The single-interstitial command: one unit per channel, the first of each registry group. Postbid
// when flagged, then main, then the reserve when flagged and ready. It leaves the busy area before
// it reports the end, so a request made from the requester's callback is accepted.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdUnits.h"
#include "ads/IShowAdsCommand.h"
#include "ads/MonetizationAreaHandling.h"

namespace BW::Ads {

class InterstitialCommand final : public IShowAdsCommand {
 public:
  enum class Step : std::int32_t { ShowPostbid = 0, ShowMain = 1, ShowReserve = 2 };
  enum class StrategyFlags : std::int32_t { None = 0, FallbackToReserve = 1, UsePostbid = 2 };

  // Implemented by the ads controller. A unit is none where no unit was there to show.
  class IListener {
   public:
    virtual ~IListener() = default;
    // The final result and the unit that produced it.
    virtual void OnComplete(const std::string& placement, Providers::IAdUnit* unit, const AdCallbackResult& result) = 0;
    // A step is about to show an ad from that unit.
    virtual void OnStepStarted(Step step, Providers::IAdUnit* unit) = 0;
    // A show failed.
    virtual void OnError(const std::string& placement, Providers::IAdUnit* unit, const AdFailure& failure) = 0;
  };

  InterstitialCommand(const AdUnits& adUnits, IListener& listener, IMonetizationAreaHandling& monetizationAreaHandling,
                      std::string placement, StrategyFlags strategy, ShowAdsCallback callback);

  engine::Task<> Execute() override;

  bool IsAllowed(StrategyFlags condition) const;
  // Flagged, and the first reserve interstitial exists and is ready.
  bool CanFallbackToReserve() const;

  const AdCallbackResult& Result() const { return result_; }
  Providers::IAdUnit* ResultUnit() const { return resultUnit_; }

 private:
  engine::Task<> ShowStep(Step step, std::shared_ptr<Providers::IInterstitialAdUnit> unit);

  const AdUnits& adUnits_;
  IListener& listener_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::string placement_;
  StrategyFlags strategy_;
  ShowAdsCallback callback_;
  AdCallbackResult result_;
  Providers::IAdUnit* resultUnit_ = nullptr;
};

template <>
inline constexpr bool kIsCommandFlags<InterstitialCommand::StrategyFlags> = true;

}  // namespace BW::Ads
