#pragma once
// The double interstitial: two interstitials back to back for one request, the first from the main
// group (with a reserve fallback), the second from the second-interstitial group, one engine frame
// apart. A curtain stays raised through the listener for the whole pair so the game can cover the
// screen between them. The callback runs while the curtain is up and the busy area is held, so a
// request made from inside it is refused as busy. The result is the second ad's success when there
// is one, else the first ad's result.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdUnits.h"
#include "ads/InterstitialCommand.h"

namespace BW::Ads {

class DoubleInterstitialCommand final : public IShowAdsCommand {
 public:
  enum class Step : std::int32_t { ShowFirstAd = 0, ShowSecondAd = 1 };
  using StrategyFlags = InterstitialCommand::StrategyFlags;

  // Implemented by the ads controller and by the rewarded commands with a double fallback.
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void SetCurtain(bool enable) = 0;
    virtual void OnStepStarted(Step step, Providers::IAdUnit* unit) = 0;
    virtual void OnStepCompleted(Step step, Providers::IAdUnit* unit, const AdCallbackResult& result) = 0;
    virtual void OnError(const std::string& placement, Providers::IAdUnit* unit, const AdFailure& failure) = 0;
    virtual void OnComplete(const std::string& placement, const AdCallbackResult& first,
                            const AdCallbackResult& second) = 0;
  };

  // Raises the curtain for as long as it lives; drops it once.
  class CurtainScope {
   public:
    explicit CurtainScope(IListener& listener);
    ~CurtainScope() { Dispose(); }
    CurtainScope(const CurtainScope&) = delete;
    CurtainScope& operator=(const CurtainScope&) = delete;
    void Dispose();

   private:
    IListener* listener_;
  };

  // "first", "second"; std::out_of_range naming "step" otherwise.
  static const char* GetStepName(Step step);

  DoubleInterstitialCommand(const AdUnits& adUnits, IListener& listener,
                            IMonetizationAreaHandling& monetizationAreaHandling, std::string placement,
                            ShowAdsCallback callback, StrategyFlags strategy);

  engine::Task<> Execute() override;

  bool IsAllowed(StrategyFlags condition) const;
  // Flagged, and the first reserve interstitial exists and is ready.
  bool CanFallbackToReserve() const;

 private:
  engine::Task<AdCallbackResult> ShowFirst();
  engine::Task<AdCallbackResult> Show(std::shared_ptr<Providers::IInterstitialAdUnit> unit, Step step);
  engine::Task<AdCallbackResult> ShowAndReport(std::shared_ptr<Providers::IInterstitialAdUnit> unit, Step step);

  const AdUnits& adUnits_;
  IListener& listener_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::string placement_;
  ShowAdsCallback callback_;
  StrategyFlags strategy_;
};

namespace Commands {
// The summary line after a pair: one for both shown, one naming what worked when only one did
// (`onlyOneDetails` follows the time), nothing when both failed.
void LogDoubleInterstitialOutcome(const AdCallbackResult& first, const AdCallbackResult& second,
                                  const std::string& onlyOneDetails);
}  // namespace Commands

}  // namespace BW::Ads
