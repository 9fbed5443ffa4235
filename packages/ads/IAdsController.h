#pragma once
// The ads library's one facade: start-up, the format switches, readiness and permission, the two
// show entry points, the banner, the settings the game passes on (consent, retention day, game
// progress, retry overrides), the plugins and the events the rest of the game listens to. The loaders,
// the observer, the selection and the banner locks ask it their questions too. Main thread only;
// every event is raised synchronously inside the operation that causes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ads/AdShowContext.h"
#include "ads/AdUnits.h"
#include "ads/AdsCommandSteps.h"
#include "ads/AdsControllerConfig.h"
#include "ads/AdsSessionValues.h"
#include "ads/IAdsPlugin.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "utilities/flags/CompositeBool.h"

namespace BW::Ads {

class IMonetizationAreaHandling;
namespace Conditions {
class IAdsConditions;
}
namespace Tools {
class AdsLoadingObserver;
}

class IAdsController {
 public:
  using InitializeCallback = std::function<void(bool)>;
  // Called exactly once per request, possibly before the request returns.
  using ShowCallback = std::function<void(const AdCallbackResult&)>;

  virtual ~IAdsController() = default;

  // Events. A placement is the game's name for where the ad shows ("" when none).
  engine::Signal<> BannerLoaded;
  engine::Signal<const std::string&, const AdCallbackResult&> BannerLoadFailed;
  // Every interstitial request while interstitials are on, before the busy test and the conditions.
  engine::Signal<const std::string&> InterstitialWillShow;
  engine::Signal<const std::string&> InterstitialDidShow;
  engine::Signal<const std::string&, const AdCallbackResult&> InterstitialDidFail;
  engine::Signal<AdChannel> InterstitialAdLoaded;
  engine::Signal<InterstitialCommandStep, Providers::IAdUnit*> InterstitialStepStarted;
  engine::Signal<const std::string&> RewardedWillShow;
  // A shown or a dismissed rewarded ad; the result tells which.
  engine::Signal<const std::string&, const AdCallbackResult&> RewardedDidShow;
  engine::Signal<const std::string&, const AdCallbackResult&> RewardedDidFail;
  engine::Signal<const Info::RevenuePaidInfo&> RevenuePaid;
  engine::Signal<const Info::ClickInfo&> AdClicked;
  // True while a rewarded request waits for a fill.
  engine::Signal<bool> RewardLoadingAction;
  engine::Signal<bool> DoubleInterstitialCurtainAction;
  engine::Signal<const std::string&> DoubleInterstitialsDidShow;
  engine::Signal<AdChannel> RewardedAdLoaded;
  engine::Signal<RewardedCommandStep, Providers::IAdUnit*> RewardedStepStarted;
  // (placement, format, unit or none, failure); dismissals and skips are not errors.
  engine::Signal<const std::string&, Ad, Providers::IAdUnit*, const AdFailure&> AnyAdErrorOccured;

  // The registry; empty until Initialize has made the units.
  virtual const AdUnits& Units() const = 0;
  virtual Conditions::IAdsConditions& AdsConditions() = 0;
  virtual IAdsSessionValues& SessionValues() = 0;
  virtual IMonetizationAreaHandling& MonetizationAreaHandling() = 0;
  // None until Initialize has built it.
  virtual Tools::AdsLoadingObserver* LoadingObserver() = 0;

  virtual void RegisterPlugin(std::shared_ptr<IAdsPlugin> plugin) = 0;
  virtual void UnregisterPlugin(const std::shared_ptr<IAdsPlugin>& plugin) = 0;

  virtual bool IsInitialized() const = 0;
  // The master switch; while off, the formats in the disabled set answer as switched off.
  virtual bool IsAdsEnabled() const = 0;
  virtual void SetIsAdsEnabled(bool enabled) = 0;
  // std::out_of_range naming "adFormat" outside the three formats.
  virtual bool IsAdFormatEnabled(Ad format) const = 0;
  // The banner shows only while every dependency of this flag is true.
  virtual Utilities::CompositeBool& IsBannerEnabled() = 0;
  virtual const AdsControllerConfig& Config() const = 0;

  virtual void ResetSessionValues() = 0;
  // The callback gets exactly one bool: false at once for an invalid unit set, else whether the
  // network started (false as well when it has not answered within the start-up time limit).
  virtual void Initialize(AdsControllerConfig config, InitializeCallback callback) = 0;

  // The banner calls do nothing while there is no banner unit.
  virtual void ShowBanner(const std::string& placement) = 0;
  virtual void HideBanner() = 0;
  virtual void SetBannerRefreshRate(double seconds) = 0;

  virtual bool IsInterstitialReady() = 0;
  virtual bool IsInterstitialPossibleToShow(const std::string& placement) = 0;
  virtual void ShowInterstitial(const std::string& placement, ShowCallback callback) = 0;

  virtual bool IsRewardedAdReady() = 0;
  // A negative timeout waits for a fill without limit.
  virtual void LoadAndShowRewardedAd(const std::string& placement, float timeoutSeconds, ShowCallback callback) = 0;

  virtual void OpenDebugMenu() = 0;
  virtual void Cheat(const std::string& text) = 0;

  // Values set before Initialize are passed to the network when it is made.
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void EnableAd(Ad format, bool enable) = 0;
  // Restarts every loading loop that may load now.
  virtual void SyncConditions() = 0;
  virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
  virtual void SetRetentionDay(std::int32_t day) = 0;
  virtual void SetGameProgress(std::int32_t progress) = 0;
  // Before initialisation these only log that they cannot apply yet.
  virtual void OverrideAutoRetry(bool autoRetry) = 0;
  virtual void OverrideRetryDelay(float minSeconds, float maxSeconds) = 0;

  virtual bool IsAdsBusy() const = 0;

  // (ok, reason when refused), asked by the loaders and the selection.
  virtual std::pair<bool, std::string> CanLoadAdUnit(const Providers::IAdUnit& unit) = 0;
  virtual std::pair<bool, std::string> CanShowAdUnit(const Providers::IAdUnit& unit,
                                                     const Tools::AdShowContext& context) = 0;
};

// The three callback operations as awaitable tasks. Each task completes exactly when the controller
// calls back (already complete when it answers at once) and never times out on its own.
namespace IAdsControllerExtensions {
engine::Task<bool> InitializeAsync(IAdsController& controller, AdsControllerConfig config);
engine::Task<AdCallbackResult> ShowInterstitialAsync(IAdsController& controller, const std::string& placement);
engine::Task<AdCallbackResult> LoadAndShowRewardedAdAsync(IAdsController& controller, const std::string& placement,
                                                          float timeoutSeconds);
}  // namespace IAdsControllerExtensions

}  // namespace BW::Ads
