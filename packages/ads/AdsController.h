#pragma once
// The ads controller: owns the ad units, their loading machinery and the show conditions, starts the
// mediation network, carries out show requests through one command per request and relays every unit
// and command event to the plugins, the postbid floors, the loader, the loading observer and its own
// events. It lives for the whole run. The app builds it with what the scene offered (the game's
// conditions, session values, the provider and preloader factories), calls Start() once and Tick()
// every frame. Main thread only.
//
// Where start-up failed (invalid units, no provider) or has not happened, a show answers
// NotInitialized at once and the banner calls do nothing. The first-session banner lock is armed
// again whenever the session values report a new session number, since the game's ads service sets
// it only after the post-initialisation has run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdUnitsInstaller.h"
#include "ads/AdsConditions.h"
#include "ads/AdsTimeoutSource.h"
#include "ads/CheatController.h"
#include "ads/DoubleInterstitialCommand.h"
#include "ads/IAdsController.h"
#include "ads/InterstitialCommand.h"
#include "ads/MonetizationAreaHandling.h"
#include "ads/RetentionTracking.h"
#include "ads/RewardedCommand.h"
#include "engine/async/Task.h"

namespace BW::Ads {

class AdsController final : public IAdsController,
                            public InterstitialCommand::IListener,
                            public DoubleInterstitialCommand::IListener,
                            public RewardedCommand::IListener {
 public:
  // Formats that stay off while ads are switched off; the others keep running.
  enum DisableAdTypes : std::uint32_t { None = 0, Banner = 1, Interstitial = 2, Rewarded = 4 };

  struct Options {
    bool preloadAdsOnStart = true;
    std::uint32_t disableAdTypes = None;
    // Seconds of unscaled engine time the network may take to report its start before Initialize
    // answers false, so the boot goes on. A later report is still used: a start then runs the
    // post-initialisation. Shorter than the mediation provider's own fallback, which reports a start
    // after 10 s of silence.
    double startupTimeLimit = 8;
    // Seconds of real time the pre-bid preload may take before the units start loading without it.
    double preloadTimeLimit = 5;
    // Whether the internet is reachable, for the rewarded commands; empty counts as reachable.
    InternetReachability internetReachable;
  };

  // What the controller's scene object offers; every part may be absent.
  struct SceneParts {
    std::shared_ptr<Conditions::IAdsConditions> conditions;
    std::shared_ptr<IAdsSessionValues> sessionValues;
    std::shared_ptr<Providers::IAdsProviderFactory> providerFactory;
    std::shared_ptr<Preloader::IAdsPreloaderFactory> preloaderFactory;
  };

  AdsController(AdsClocks clocks, Options options, SceneParts parts);
  ~AdsController() override;
  AdsController(const AdsController&) = delete;
  AdsController& operator=(const AdsController&) = delete;

  // Takes the scene parts and the banner-created flag; once, before anything else.
  void Start();
  // The frame's scaled delta, for the rewarded load limits.
  void Tick(double scaledDeltaTime);

  engine::Signal<DoubleInterstitialCommandStep, Providers::IAdUnit*> DoubleInterstitialStepStarted;

  // IAdsController
  const AdUnits& Units() const override;
  Conditions::IAdsConditions& AdsConditions() override { return conditions_; }
  IAdsSessionValues& SessionValues() override { return *sessionValues_; }
  IMonetizationAreaHandling& MonetizationAreaHandling() override { return busyArea_; }
  Tools::AdsLoadingObserver* LoadingObserver() override { return parts_.observer.get(); }
  void RegisterPlugin(std::shared_ptr<IAdsPlugin> plugin) override;
  void UnregisterPlugin(const std::shared_ptr<IAdsPlugin>& plugin) override;
  bool IsInitialized() const override { return isInitialized_; }
  bool IsAdsEnabled() const override { return isAdsEnabled_; }
  void SetIsAdsEnabled(bool enabled) override;
  bool IsAdFormatEnabled(Ad format) const override;
  Utilities::CompositeBool& IsBannerEnabled() override { return isBannerEnabled_; }
  const AdsControllerConfig& Config() const override { return config_; }
  void ResetSessionValues() override { sessionValues_->Reset(); }
  void Initialize(AdsControllerConfig config, InitializeCallback callback) override;
  void ShowBanner(const std::string& placement) override;
  void HideBanner() override;
  void SetBannerRefreshRate(double seconds) override;
  bool IsInterstitialReady() override;
  bool IsInterstitialPossibleToShow(const std::string& placement) override;
  void ShowInterstitial(const std::string& placement, ShowCallback callback) override;
  bool IsRewardedAdReady() override;
  void LoadAndShowRewardedAd(const std::string& placement, float timeoutSeconds, ShowCallback callback) override;
  void OpenDebugMenu() override;
  void Cheat(const std::string& text) override;
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;
  void EnableAd(Ad format, bool enable) override;
  void SyncConditions() override;
  void SetIsAgeRestrictedUser(bool ageRestricted) override;
  void SetRetentionDay(std::int32_t day) override;
  void SetGameProgress(std::int32_t progress) override;
  void OverrideAutoRetry(bool autoRetry) override;
  void OverrideRetryDelay(float minSeconds, float maxSeconds) override;
  bool IsAdsBusy() const override { return busyArea_.IsInArea(); }
  std::pair<bool, std::string> CanLoadAdUnit(const Providers::IAdUnit& unit) override;
  std::pair<bool, std::string> CanShowAdUnit(const Providers::IAdUnit& unit,
                                             const Tools::AdShowContext& context) override;

  void EnableAd(Ad format) { EnableAd(format, true); }
  void DisableAd(Ad format) { EnableAd(format, false); }
  void ConfigureConditions();
  void LoadInterstitial(AdChannel channel);
  void LoadRewarded(AdChannel channel);
  void LoadBanner();

  // The start-up's parts, for the tests and the debug console; none before Initialize made them.
  Loader::IAdsLoader* AdsLoader() const { return parts_.loader.get(); }
  PostbidController* Postbid() const { return parts_.postbid.get(); }
  Tools::MultiUnitSelection* Selection() const { return parts_.selection.get(); }
  Providers::IAdsProvider* Provider() const { return provider_.get(); }
  const std::vector<std::shared_ptr<IAdsPlugin>>& Plugins() const { return plugins_; }
  // The consent the game gave; unset until it has.
  std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
  AdsTimeoutSource& TimeoutSource() { return timeoutSource_; }

 private:
  // InterstitialCommand::IListener
  void OnComplete(const std::string& placement, Providers::IAdUnit* unit, const AdCallbackResult& result) override;
  void OnStepStarted(InterstitialCommand::Step step, Providers::IAdUnit* unit) override;
  void OnError(const std::string& placement, Providers::IAdUnit* unit, const AdFailure& failure) override;
  // DoubleInterstitialCommand::IListener (its OnError is the one above)
  void SetCurtain(bool enable) override;
  void OnStepStarted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit) override;
  void OnStepCompleted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit,
                       const AdCallbackResult& result) override;
  void OnComplete(const std::string& placement, const AdCallbackResult& first, const AdCallbackResult& second) override;
  // RewardedCommand::IListener
  void OnLoadStarted() override;
  void OnLoadEnded() override;
  void OnWillShow(const std::string& placement) override;
  void OnFail(const std::string& placement, const AdCallbackResult& result) override;
  void OnSuccess(const std::string& placement, Providers::IAdUnit* unit, const AdCallbackResult& result) override;
  void OnStepStarted(RewardedCommand::Step step, Providers::IAdUnit* unit) override;
  void OnError(const std::string& placement, Ad format, Providers::IAdUnit* unit, const AdFailure& failure) override;

  struct StartupAnswer;
  void CreateUnitsAndParts();
  void ConnectPluginRelays();
  void ConnectEventRelays();
  void OnProviderReported(bool ok, const std::shared_ptr<StartupAnswer>& answer);
  engine::Task<> AnswerAfterStartupLimit(std::shared_ptr<StartupAnswer> answer);
  engine::Task<> PostInitialize();
  engine::Task<> EnableBanner();
  void ArmFirstSessionLock();
  void UpdateBannerVisibility();
  // Whether the controller can take a show now; false once start-up failed or before it.
  bool CanServeShows() const;
  std::shared_ptr<Providers::IBannerAdUnit> BannerUnit() const;
  std::pair<bool, std::string> IsAdUnitEnabled(const Providers::IAdUnit* unit);
  bool ShouldUseReserveAdChannel(Ad type) const;
  bool ShouldUsePostbid(Ad type) const;
  bool CanShowDoubleInterstitial(const std::string& placement);
  // Answers a request that cannot run: the format switched off, or no units to show.
  bool AnsweredWithoutShow(Ad format, const std::string& placement, const ShowCallback& callback);
  InterstitialCommand::StrategyFlags InterstitialStrategy() const;
  void StartSingleInterstitial(const std::string& placement, ShowCallback callback);
  void StartDoubleInterstitial(const std::string& placement, ShowCallback callback);
  void ExecuteRewardedCommand(const std::string& placement, float timeoutSeconds, ShowCallback callback);
  void ApplyErrorRule(const std::string& placement, Ad format, Providers::IAdUnit* unit, const AdFailure& failure);
  std::vector<std::shared_ptr<IAdsPlugin>> PluginsSnapshot() const { return plugins_; }
  void StartupGroupNow(Ad type, AdChannel channel, const std::string& heading);

  AdsClocks clocks_;
  Options options_;
  SceneParts scene_;
  AdsControllerConfig config_;
  bool configured_ = false;
  AdsTimeoutSource timeoutSource_;
  Conditions::CompositeAdsConditions conditions_;
  Ads::MonetizationAreaHandling busyArea_;
  std::shared_ptr<IAdsSessionValues> sessionValues_;
  std::vector<std::shared_ptr<IAdsPlugin>> plugins_;
  bool isAdsEnabled_ = true;
  std::optional<bool> hasUserConsent_;
  std::optional<bool> doNotSell_;
  std::optional<bool> isAgeRestrictedUser_;
  std::string bannerPlacement_;
  Utilities::CompositeBool isBannerEnabled_{false};
  std::shared_ptr<Utilities::ObservableBool> bannerCreated_;
  bool started_ = false;
  bool isInitialized_ = false;
  bool providerReported_ = false;
  bool providerFailed_ = false;
  std::shared_ptr<Providers::IAdsProvider> provider_;
  std::unique_ptr<AdUnits> registry_;
  AdUnitsInstallation parts_;
  engine::ConnectionBag relays_;
  std::unique_ptr<FirstSessionLockBannerCondition> firstSessionLock_;
  engine::ScopedConnection sessionChanged_;
  engine::ScopedConnection bannerVisibility_;
  std::unique_ptr<CheatController> cheats_;
  engine::CancellationTokenSource lifetime_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace BW::Ads
