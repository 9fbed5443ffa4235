/*
 * Runs the ads from start-up to show: it has a provider and its units made from a config, relays
 * unit events to plugins and game, and turns each show request into a command. Initialize builds
 * the units and relays before it starts the provider, whose report leads to PostInitialize and the
 * first loads. Show requests pass the format, start-up and busy checks, interstitials also the ad
 * conditions, and commands report back through the listener methods, which raise events and update
 * session counters. Start has to run before Initialize, because it settles the session values and
 * banner dependency used later.
 */
#include "ads/AdsController.h"

#include <stdexcept>

#include "ads/AdsDebug.h"
#include "ads/AdsLoadingObserver.h"
#include "ads/MultiUnitDoubleInterstitialCommand.h"
#include "ads/MultiUnitInterstitialCommand.h"
#include "ads/MultiUnitRewardedCommand.h"
#include "ads/PreloadAdsCommand.h"

namespace BW::Ads {

using Tools::AdsDebug;

namespace {
// Makes an empty placement visible in log lines; events and callbacks still carry the empty string
// itself.
std::string OrNull(const std::string& placement) { return placement.empty() ? "null" : placement; }

// Gives the bit that stands for the format in options_.disableAdTypes. The throw covers a value
// outside the three enumerators, such as one cast from a wrong integer.
std::uint32_t FormatFlag(Ad format) {
  switch (format) {
    case Ad::Banner: return AdsController::Banner;
    case Ad::Interstitial: return AdsController::Interstitial;
    case Ad::Rewarded: return AdsController::Rewarded;
  }
  throw std::out_of_range("adFormat");
}

// The first group holding a ready unit, in main, reserve, postbid order.
template <class Group>
std::optional<AdChannel> FirstReadyChannel(const Group& main, const Group& reserve, const Group& postbid) {
  // Null entries in a group are passed over, and an empty group counts as not ready.
  const auto anyReady = [](const Group& units) {
    for (const auto& unit : units) {
      if (unit && unit->IsReady()) return true;
    }
    return false;
  };
  // The order decides which channel is reported: with no ready main unit but both a reserve and a
  // postbid unit ready, the result is Reserve.
  if (anyReady(main)) return AdChannel::Main;
  if (anyReady(reserve)) return AdChannel::Reserve;
  if (anyReady(postbid)) return AdChannel::Postbid;
  return std::nullopt;
}

// The channel goes only into the log; callers get just whether there was one. An empty optional is
// the "not ready" case.
bool ReportReadiness(const char* format, std::optional<AdChannel> channel) {
  AdsDebug::Log(std::string("is ") + format + " ready=" +
                (channel ? "true, channel=" + ToLogString(*channel) : std::string("false")));
  return channel.has_value();
}
}  // namespace

// The caller's start-up callback, answered once: by the provider's report or by the time limit.
struct AdsController::StartupAnswer {
  InitializeCallback callback;
  bool answered = false;
  void Answer(bool ok) {
    // The flag is set before the callback runs, so a callback that leads back here finds the
    // question already answered and is not called twice.
    if (answered) return;
    answered = true;
    if (callback) callback(ok);
  }
};

// The session values are built from the member clocks_, since the parameter has been moved from by
// then. Members are initialised in declaration order, so clocks_ has to stay declared ahead of
// sessionValues_.
AdsController::AdsController(AdsClocks clocks, Options options, SceneParts parts)
    : clocks_(std::move(clocks)),
      options_(std::move(options)),
      scene_(std::move(parts)),
      sessionValues_(std::make_shared<AdsSessionValues>(clocks_)) {}

AdsController::~AdsController() {
  // Ends the start-up flows waiting on frames before the parts they use go away.
  lifetime_.Cancel();
  // The relay lambdas capture a raw this, so the connections are dropped here, while the members
  // they touch still exist.
  relays_.Clear();
}

// Takes effect once; later calls return at the first line. A session values object from the scene
// replaces the one built in the constructor, and this must happen before Initialize hands
// *sessionValues_ to the installed parts.
void AdsController::Start() {
  if (started_) return;
  started_ = true;
  if (scene_.conditions) conditions_.Add(scene_.conditions);
  if (scene_.sessionValues) sessionValues_ = scene_.sessionValues;
  // Begins as false and is set to true by EnableBanner once a main banner has loaded.
  bannerCreated_ = isBannerEnabled_.GetDependency(false);
}

// Scaled game time drives timeoutSource_, which the rewarded commands use for their time limit.
// The start-up limit does not depend on this call, as it runs on the unscaled clock.
void AdsController::Tick(double scaledDeltaTime) { timeoutSource_.Tick(scaledDeltaTime); }

// Before the registry is made this gives an empty set, so the readiness queries answer false
// without a null test of their own.
const AdUnits& AdsController::Units() const {
  static const AdUnits kNoUnits;
  return registry_ ? *registry_ : kNoUnits;
}

// --- Start-up ---

void AdsController::Initialize(AdsControllerConfig config, InitializeCallback callback) {
  config_ = std::move(config);
  configured_ = true;
  auto answer = std::make_shared<StartupAnswer>();
  answer->callback = std::move(callback);

  // The check reads the stored config_, because the parameter has been moved from. A rejected
  // config is answered with false before a provider or unit is made.
  const auto [valid, message] = Config::AdUnitsConfig::Validate(&config_.adUnits);
  if (!valid) {
    AdsDebug::LogError("Can't use received ad units because \"" + message + "\". Initialization failed");
    answer->Answer(false);
    return;
  }
  // Without a factory provider_ is left as it was, so the one null test below covers both a
  // missing factory and a factory that returned nothing.
  if (scene_.providerFactory) provider_ = scene_.providerFactory->CreateProvider();
  if (!provider_) {
    AdsDebug::LogError("No ads provider to start. Initialization failed");
    answer->Answer(false);
    return;
  }
  // Has to come before the provider starts: the provider may report from inside its Initialize
  // call, and the report leads straight to PostInitialize, which uses the registry, the observer
  // and the loader.
  CreateUnitsAndParts();

  // The callback may arrive after the controller is gone. The weak pointer to alive_ detects that,
  // and the report is then dropped before the captured this is used. The answer is shared because
  // the time-limit coroutine holds it too.
  provider_->Initialize(config_, [this, alive = std::weak_ptr<int>(alive_), answer](bool ok) {
    if (alive.lock()) OnProviderReported(ok, answer);
  });
  // A provider that reported at once has already answered, so no timer is needed. A negative limit
  // means waiting for the report without a limit, while 0 still starts the timer.
  if (!answer->answered && options_.startupTimeLimit >= 0) AnswerAfterStartupLimit(answer).Forget();
}

// Builds everything that depends on the provider, in a fixed order: units first, then privacy
// settings, plugin relays, installed parts, cheats and the controller's own relays.
void AdsController::CreateUnitsAndParts() {
  registry_ = std::make_unique<AdUnits>();
  AdUnitsInstaller::CreateUnits(*provider_, config_, *registry_);
  // Privacy choices made before the provider existed are passed on here, ahead of its Initialize
  // call. A choice never made sends nothing, which is not the same as sending false.
  if (hasUserConsent_) provider_->SetHasUserConsent(*hasUserConsent_);
  if (doNotSell_) provider_->SetDoNotSell(*doNotSell_);
  if (isAgeRestrictedUser_) provider_->SetIsAgeRestrictedUser(*isAgeRestrictedUser_);
  bannerPlacement_ = config_.bannerInitialPlacement.value_or(std::string());
  // Subscription order is the relay order: the plugins hear a unit event first, then the installed
  // postbid floors, loader and observer, and the controller's own events come last.
  ConnectPluginRelays();
  parts_ = AdUnitsInstaller::Install(*this, *sessionValues_);
  cheats_ = std::make_unique<CheatController>(*registry_);
  ConnectEventRelays();
}

void AdsController::ConnectPluginRelays() {
  // Each lambda loops over PluginsSnapshot() and not over plugins_, the list that RegisterPlugin
  // and UnregisterPlugin change. The connections are kept in relays_, so the destructor can end
  // them together.
  for (const auto& unit : registry_->AllFullscreenAdUnits()) {
    relays_ += unit->Loaded.Connect([this](Providers::IAdUnit& loaded) {
      AdsDebug::Log("Ad loaded. " + Providers::GetLogDetails(loaded));
      for (const auto& plugin : PluginsSnapshot()) plugin->OnAdLoaded(loaded);
    });
    relays_ += unit->LoadFailed.Connect([this](Providers::IAdUnit& failed, const AdFailure& failure) {
      AdsDebug::Log("Failed to load " + ToLogString(failed.Type()) + " " + failed.AdUnitId() + ": " +
                    std::string(EnumName(failure.Reason)));
      for (const auto& plugin : PluginsSnapshot()) plugin->OnAdLoadFailed(failed, failure);
    });
    relays_ += unit->Shown.Connect(
        [this](Providers::IFullscreenAdUnit& shown, const std::string& placement, const AdCallbackResult& result) {
          for (const auto& plugin : PluginsSnapshot()) plugin->OnAdShown(shown, placement, result);
        });
  }
  // Banners relay loads and failures to the plugins but have no counterpart to the Shown relay of
  // the fullscreen units.
  for (const auto& banner : registry_->Banner) {
    relays_ += banner->Loaded.Connect([this](Providers::IAdUnit& loaded) {
      for (const auto& plugin : PluginsSnapshot()) plugin->OnAdLoaded(loaded);
    });
    // The unit raises LoadFailed just before BannerLoadFailed, for the same failure.
    relays_ += banner->LoadFailed.Connect([this](Providers::IAdUnit& failed, const AdFailure& failure) {
      for (const auto& plugin : PluginsSnapshot()) plugin->OnAdLoadFailed(failed, failure);
    });
  }
}

void AdsController::ConnectEventRelays() {
  for (const auto& unit : registry_->AllFullscreenAdUnits()) {
    relays_ += unit->Loaded.Connect([this](Providers::IAdUnit& loaded) {
      // The list holds fullscreen units, so whatever is not rewarded is announced as an
      // interstitial.
      if (loaded.Type() == Ad::Rewarded) {
        RewardedAdLoaded.Raise(loaded.Channel());
      } else {
        InterstitialAdLoaded.Raise(loaded.Channel());
      }
    });
    relays_ += unit->RevenuePaid.Connect([this](const Info::RevenuePaidInfo& info) { RevenuePaid.Raise(info); });
    relays_ += unit->Clicked.Connect([this](const Info::ClickInfo& info) { AdClicked.Raise(info); });
  }
  for (const auto& banner : registry_->Banner) {
    relays_ += banner->Loaded.Connect([this](Providers::IAdUnit&) { BannerLoaded.Raise(); });
    // BannerLoadFailed is used here and not LoadFailed, because it carries the placement and
    // result that the controller's own event passes on.
    relays_ += banner->BannerLoadFailed.Connect(
        [this](Providers::IBannerAdUnit&, const std::string& placement, const AdCallbackResult& result) {
          BannerLoadFailed.Raise(placement, result);
        });
    relays_ += banner->RevenuePaid.Connect([this](const Info::RevenuePaidInfo& info) { RevenuePaid.Raise(info); });
  }
}

void AdsController::OnProviderReported(bool ok, const std::shared_ptr<StartupAnswer>& answer) {
  // Only the first report counts. A second one would run PostInitialize again, with a second
  // preload and a second banner start.
  if (providerReported_) return;
  providerReported_ = true;
  isInitialized_ = ok;
  // Kept apart from isInitialized_ so that "failed" differs from "not reported yet": CanServeShows
  // refuses shows after a failure but lets them through while the report is pending.
  providerFailed_ = !ok;
  // The caller is answered before plugins and loading start, but already sees isInitialized_ set.
  // If the time limit was 10 s and the report comes at 14 s, the caller got false at 10 s and
  // hears nothing now, yet start-up still goes on and ads become available.
  answer->Answer(ok);
  if (!ok) {
    AdsDebug::LogError("provider not initialized");
    return;
  }
  AdsDebug::Log("provider initialized");
  PostInitialize().Forget();
}

// The answer is taken by value so that the coroutine frame shares ownership across the wait. The
// unscaled clock keeps the limit running while game time is paused.
engine::Task<> AdsController::AnswerAfterStartupLimit(std::shared_ptr<StartupAnswer> answer) {
  auto limit = engine::Delay(options_.startupTimeLimit, engine::Clock::Unscaled, lifetime_.Token());
  co_await limit;
  // The provider may have reported during the wait; the test keeps the error out of the log in
  // that case.
  if (answer->answered) co_return;
  AdsDebug::LogError("The ads provider did not report its start within " +
                     Tools::InvariantNumber(options_.startupTimeLimit) + "s; going on without ads for now");
  answer->Answer(false);
}

// Runs once after a successful report. isInitialized_ must already be true, or
// SetBannerRefreshRate would refuse the configured rate.
engine::Task<> AdsController::PostInitialize() {
  if (const auto rate = config_.BannerRefreshRate()) SetBannerRefreshRate(*rate);
  for (const auto& plugin : PluginsSnapshot()) plugin->Enable();
  conditions_.Configure();
  ArmFirstSessionLock();
  // Not awaited: it waits for a banner to load, which may take long or never happen, and the
  // preload below must not depend on it.
  EnableBanner().Forget();

  // The token is copied into the frame before the wait, so the test after it does not read
  // lifetime_ from a controller that may have been destroyed meanwhile.
  const auto token = lifetime_.Token();
  PreloadAdsCommand preload(*this, scene_.preloaderFactory.get(), options_.preloadTimeLimit);
  co_await preload.Execute();
  if (token.IsCancellationRequested()) co_return;

  // The loading loops start after the preload attempt has ended. With the option off, loading is
  // left to later calls such as SyncConditions or LoadInterstitial.
  if (options_.preloadAdsOnStart) {
    std::string report = "Startup ad loading:";
    parts_.loader->StartupAll(true, &report);
    AdsDebug::Log(report);
  }
}

// Tries to arm the lock at once with the session values known now, and leaves a subscription for
// the case where that is too early.
void AdsController::ArmFirstSessionLock() {
  firstSessionLock_ = std::make_unique<FirstSessionLockBannerCondition>(*sessionValues_, config_, *this);
  firstSessionLock_->Enable();
  // The session number usually arrives later, from the game's ads service.
  sessionChanged_ = sessionValues_->SessionChanged.Connect([this](std::int32_t) {
    // Tried again at each session change until the lock reports itself armed; after that, further
    // changes do nothing.
    if (!firstSessionLock_->IsArmed()) firstSessionLock_->Enable();
  });
}

// Waits for the first main banner load, so until then changes of isBannerEnabled_ neither show nor
// hide anything through this path.
engine::Task<> AdsController::EnableBanner() {
  auto filled = parts_.observer->WhenLoaded(Ad::Banner, AdChannel::Main, lifetime_.Token());
  co_await filled;
  // The dependency is set before the Changed subscription is made, so this change does not reach
  // UpdateBannerVisibility through the event. The direct call below applies the resulting value
  // once.
  bannerCreated_->SetValue(true);
  bannerVisibility_ = isBannerEnabled_.Changed.Connect([this] { UpdateBannerVisibility(); });
  UpdateBannerVisibility();
}

// Uses the remembered placement: the one from the last accepted ShowBanner call, or else the
// initial one from the config.
void AdsController::UpdateBannerVisibility() {
  if (isBannerEnabled_.Value()) {
    ShowBanner(bannerPlacement_);
  } else {
    HideBanner();
  }
}

// --- Plugins and settings ---

void AdsController::RegisterPlugin(std::shared_ptr<IAdsPlugin> plugin) {
  // Null is ignored. A plugin that comes before start-up is only stored, and PostInitialize
  // enables it later; one that comes afterwards is enabled here, unless it already is.
  if (!plugin) return;
  plugins_.push_back(plugin);
  if (auto extra = plugin->ExtraConditions()) conditions_.Add(std::move(extra));
  if (isInitialized_ && !plugin->IsEnabled()) plugin->Enable();
}

// A running plugin is disabled before its conditions are taken out. std::erase removes all equal
// pointers, so a plugin registered twice leaves the list with one call.
void AdsController::UnregisterPlugin(const std::shared_ptr<IAdsPlugin>& plugin) {
  if (!plugin) return;
  if (isInitialized_ && plugin->IsEnabled()) plugin->Disable();
  if (auto extra = plugin->ExtraConditions()) conditions_.Remove(extra);
  std::erase(plugins_, plugin);
}

// The value is both stored and sent: without a provider it waits for CreateUnitsAndParts,
// otherwise it goes out at once. The next two setters work the same way.
void AdsController::SetHasUserConsent(bool consent) {
  hasUserConsent_ = consent;
  if (provider_) provider_->SetHasUserConsent(consent);
}

void AdsController::SetDoNotSell(bool doNotSell) {
  doNotSell_ = doNotSell;
  if (provider_) provider_->SetDoNotSell(doNotSell);
}

void AdsController::SetIsAgeRestrictedUser(bool ageRestricted) {
  isAgeRestrictedUser_ = ageRestricted;
  if (provider_) provider_->SetIsAgeRestrictedUser(ageRestricted);
}

// The day decides which units are active in IsAdUnitEnabled, so the loading loops are refreshed
// for units that may now load. Before start-up the value is just kept.
void AdsController::SetRetentionDay(std::int32_t day) {
  sessionValues_->SetRetentionDay(day);
  if (isInitialized_) SyncConditions();
}

void AdsController::SetGameProgress(std::int32_t progress) {
  // The old value is read before it is overwritten, since plugins receive both. They are told
  // before the loading loops are refreshed against the new progress.
  const auto old = sessionValues_->GameProgress();
  sessionValues_->SetGameProgress(progress);
  if (!isInitialized_) return;
  for (const auto& plugin : PluginsSnapshot()) plugin->OnGameProgressChanged(old, progress);
  SyncConditions();
}

void AdsController::OverrideAutoRetry(bool autoRetry) {
  if (!isInitialized_) {
    AdsDebug::LogError("Can't override auto retry before init.");
    return;
  }
  // Applies only to fullscreen units whose config entry permits the override; a unit with no entry
  // keeps its behaviour.
  for (const auto& unit : registry_->AllFullscreenAdUnits()) {
    const auto settings = config_.adUnits.FindById(unit->AdUnitId());
    if (settings && settings->CanOverrideAutoRetry) unit->OverrideAutoRetry(autoRetry);
  }
}

void AdsController::OverrideRetryDelay(float minSeconds, float maxSeconds) {
  // Past this test CreateUnitsAndParts has run, so the loader is used below without the null test
  // that SyncConditions needs.
  if (!isInitialized_) {
    AdsDebug::LogError("Can't override retry delay before init.");
    return;
  }
  parts_.loader->OverrideRetryDelay(minSeconds, maxSeconds);
}

// Asks the loader to go over its loops again after something that CanLoadAdUnit depends on has
// changed. Before the parts are installed there is nothing to refresh and the call does nothing.
void AdsController::SyncConditions() {
  if (!parts_.loader) return;
  std::string report = "Refreshing ad loading loops:";
  parts_.loader->StartupAll(false, &report);
  AdsDebug::Log(report);
}

void AdsController::ConfigureConditions() {
  conditions_.Configure();
  SyncConditions();
}

// Shared by the three public load calls; the heading opens the report that the loader adds to.
// Before the parts exist the request is dropped without a log line.
void AdsController::StartupGroupNow(Ad type, AdChannel channel, const std::string& heading) {
  if (!parts_.loader) return;
  std::string report = heading;
  parts_.loader->StartupGroup(type, channel, 0, &report);
  AdsDebug::Log(report);
}

void AdsController::LoadInterstitial(AdChannel channel) {
  StartupGroupNow(Ad::Interstitial, channel, "Loading " + std::string(EnumName(channel)) + " interstitial ads:");
}

void AdsController::LoadRewarded(AdChannel channel) {
  StartupGroupNow(Ad::Rewarded, channel, "Loading " + std::string(EnumName(channel)) + " rewarded ads:");
}

void AdsController::LoadBanner() { StartupGroupNow(Ad::Banner, AdChannel::Main, "Loading banner:"); }

// --- Switches and permission ---

void AdsController::SetIsAdsEnabled(bool enabled) {
  isAdsEnabled_ = enabled;
  // Turning ads off hides the banner if it is switched on. Turning them on again does not show it
  // from here.
  if (!enabled && isBannerEnabled_.Value()) HideBanner();
}

// A format is off only when the main switch is off and its bit is set. With ads disabled and only
// the banner and interstitial bits set, rewarded ads still work; with ads enabled the mask has no
// effect.
bool AdsController::IsAdFormatEnabled(Ad format) const {
  const auto flag = FormatFlag(format);
  return isAdsEnabled_ || (options_.disableAdTypes & flag) == 0;
}

void AdsController::EnableAd(Ad format, bool enable) {
  const auto flag = FormatFlag(format);
  if (enable) {
    options_.disableAdTypes &= ~flag;
  } else {
    options_.disableAdTypes |= flag;
  }
}

// The part of the check shared by showing and loading; the string gives the reason for a refusal.
// A unit without settings counts as active on every day.
std::pair<bool, std::string> AdsController::IsAdUnitEnabled(const Providers::IAdUnit* unit) {
  if (!unit) return {false, "Ad unit is null"};
  if (!config_.IsAdChannelEnabled(unit->Channel())) return {false, "Ad channel is disabled by config."};
  const auto& settings = unit->Settings();
  if (settings && !settings->ActiveDays.Contains(sessionValues_->RetentionDay())) {
    return {false, "Ad unit is inactive today."};
  }
  return {true, {}};
}

// The first failed check gives the reason. Missing settings pass both the progress and the
// fallback check. Whether the unit holds a loaded ad is not asked here, so a permitted unit may
// still be unable to show.
std::pair<bool, std::string> AdsController::CanShowAdUnit(const Providers::IAdUnit& unit,
                                                          const Tools::AdShowContext& context) {
  auto enabled = IsAdUnitEnabled(&unit);
  if (!enabled.first) return enabled;
  const auto& settings = unit.Settings();
  if (settings && !settings->ProgressToShow.Contains(sessionValues_->GameProgress())) {
    return {false, "Out of range game progress."};
  }
  if (!conditions_.CanShowAdUnit(unit.AdUnitId(), context)) return {false, "Ad unit is disabled by ads conditions."};
  if (context.Fallback && settings && !settings->CanBeFallback) return {false, "Ad unit can't be a fallback."};
  return {true, {}};
}

// Only an Empty unit may load, which keeps one that is busy or filled from being loaded again.
// Loading has its own progress range: with loading from 3 and showing from 5, a unit at progress 4
// loads but is not yet shown.
std::pair<bool, std::string> AdsController::CanLoadAdUnit(const Providers::IAdUnit& unit) {
  auto enabled = IsAdUnitEnabled(&unit);
  if (!enabled.first) return enabled;
  if (unit.Status() != Providers::AdUnitStatus::Empty) return {false, "Status is not Empty."};
  const auto& settings = unit.Settings();
  if (settings && !settings->ProgressToLoad.Contains(sessionValues_->GameProgress())) {
    return {false, "Out of range game progress."};
  }
  if (!conditions_.CanAutoloadAdUnit(unit.AdUnitId())) return {false, "Ad unit is disabled by ads conditions."};
  return {true, {}};
}

// Looks at loaded units alone and ignores conditions, switches and the busy area;
// IsInterstitialPossibleToShow answers that other half.
bool AdsController::IsInterstitialReady() {
  const auto& units = Units();
  return ReportReadiness("interstitial",
                         FirstReadyChannel(units.MainInterstitial, units.ReserveInterstitial, units.PostbidInterstitial));
}

bool AdsController::IsRewardedAdReady() {
  const auto& units = Units();
  return ReportReadiness("rewarded",
                         FirstReadyChannel(units.MainRewardedAd, units.ReserveRewardedAd, units.PostbidRewarded));
}

// True means that the rules permit the placement and at least one unit, not that an ad is loaded.
bool AdsController::IsInterstitialPossibleToShow(const std::string& placement) {
  if (!IsAdFormatEnabled(Ad::Interstitial) || busyArea_.IsInArea() || !registry_) return false;
  if (!conditions_.CanShowInterstitial(placement)) return false;
  const auto context = Tools::AdShowContext::Interstitial(placement, false);
  for (const auto& unit : registry_->AllInterstitials()) {
    if (unit && CanShowAdUnit(*unit, context).first) return true;
  }
  return false;
}

// A provider that has not reported yet counts as able to serve; only a reported failure or missing
// units rule it out.
bool AdsController::CanServeShows() const { return registry_ && !providerFailed_; }

bool AdsController::ShouldUseReserveAdChannel(Ad type) const {
  return provider_ && provider_->SupportsReserveAdChannel(type) && config_.useReserveAdChannel;
}

bool AdsController::ShouldUsePostbid(Ad type) const { return parts_.postbid && parts_.postbid->ShouldUsePostbid(type); }

bool AdsController::CanShowDoubleInterstitial(const std::string& placement) {
  return config_.useDoubleInterstitials && conditions_.CanShowDoubleInterstitial(placement);
}

// --- Shows ---

bool AdsController::AnsweredWithoutShow(Ad format, const std::string& placement, const ShowCallback& callback) {
  // Returning true means the callback has been answered and the caller must stop. On false the
  // callback is untouched, so the caller can still move it into a command.
  if (!IsAdFormatEnabled(format)) {
    // Switched off: a rewarded request gets its reward without an ad.
    if (callback) callback(AdCallbackResult::Completed());
    return true;
  }
  // Only main units count: a setup with reserve units alone is answered as not initialized. This
  // also guarantees the command builders a registry with at least one main unit.
  const bool hasMainUnit =
      registry_ && (format == Ad::Rewarded ? !registry_->MainRewardedAd.empty() : !registry_->MainInterstitial.empty());
  if (CanServeShows() && hasMainUnit) return false;
  AdsDebug::LogWarning("can't show " + ToLogString(format) + " before the ads have started, placement=" +
                       OrNull(placement));
  if (callback) callback(AdCallbackResult::Failed(AdFailureReason::NotInitialized));
  return true;
}

InterstitialCommand::StrategyFlags AdsController::InterstitialStrategy() const {
  using Flags = InterstitialCommand::StrategyFlags;
  auto flags = Flags::None;
  if (ShouldUseReserveAdChannel(Ad::Interstitial)) flags = flags | Flags::FallbackToReserve;
  if (ShouldUsePostbid(Ad::Interstitial)) flags = flags | Flags::UsePostbid;
  return flags;
}

void AdsController::ShowInterstitial(const std::string& placement, ShowCallback callback) {
  if (AnsweredWithoutShow(Ad::Interstitial, placement, callback)) return;
  // Raised before the busy and condition checks, so listeners also hear it for requests that end
  // as busy or skipped.
  InterstitialWillShow.Raise(placement);
  // Tested before the session values are touched, so a busy request counts neither as triggered
  // nor as skipped.
  if (busyArea_.IsInArea()) {
    AnyAdErrorOccured.Raise(placement, Ad::Interstitial, nullptr, AdFailure::Busy());
    InterstitialDidFail.Raise(placement, AdCallbackResult::Busy());
    if (callback) callback(AdCallbackResult::Busy());
    AdsDebug::Log("can't show interstitial while in monetization area, placement=" + OrNull(placement));
    return;
  }
  // Recorded before the conditions are asked, so they see this request in the session values.
  // OnStepCompleted later reads the placement from this record as well.
  sessionValues_->InterstitialTriggered(placement);
  if (!IsInterstitialPossibleToShow(placement)) {
    // Counted as a skip, so "show every N" lets the N-th request through.
    sessionValues_->InterstitialSkipped(placement);
    if (callback) callback(AdCallbackResult::Skipped());
    AdsDebug::Log("skip interstitial show, conditions are not met, placement=" + OrNull(placement));
    return;
  }
  sessionValues_->InterstitialDidRequest(placement);
  if (CanShowDoubleInterstitial(placement)) {
    StartDoubleInterstitial(placement, std::move(callback));
  } else {
    StartSingleInterstitial(placement, std::move(callback));
  }
}

void AdsController::StartSingleInterstitial(const std::string& placement, ShowCallback callback) {
  using Flags = InterstitialCommand::StrategyFlags;
  const auto flags = InterstitialStrategy();
  std::shared_ptr<IShowAdsCommand> command;
  // The single-unit command serves just one main unit without postbid. Two main units, or one with
  // postbid, need the command that selects among several.
  if (HasAllFlags(flags, Flags::UsePostbid) || registry_->MainInterstitial.size() > 1) {
    command = std::make_shared<MultiUnitInterstitialCommand>(*parts_.selection, flags, *this, busyArea_, placement,
                                                             std::move(callback));
  } else {
    command = std::make_shared<InterstitialCommand>(*registry_, *this, busyArea_, placement, flags, std::move(callback));
  }
  StartShowAdsCommand(std::move(command));
}

void AdsController::StartDoubleInterstitial(const std::string& placement, ShowCallback callback) {
  using Flags = InterstitialCommand::StrategyFlags;
  const auto flags = InterstitialStrategy();
  std::shared_ptr<IShowAdsCommand> command;
  // The plain command is chosen with no postbid, exactly one main unit (zero was ruled out
  // earlier) and at most one second unit. One more unit in either group, or postbid, leads to the
  // multi-unit command.
  if (!HasAllFlags(flags, Flags::UsePostbid) && registry_->SecondInterstitial.size() <= 1 &&
      registry_->MainInterstitial.size() < 2) {
    command =
        std::make_shared<DoubleInterstitialCommand>(*registry_, *this, busyArea_, placement, std::move(callback), flags);
  } else {
    command = std::make_shared<MultiUnitDoubleInterstitialCommand>(
        *parts_.selection, *this, busyArea_, placement, flags, Tools::AdShowContext::UsagePurpose::DoubleInterstitial,
        std::move(callback));
  }
  StartShowAdsCommand(std::move(command));
}

void AdsController::LoadAndShowRewardedAd(const std::string& placement, float timeoutSeconds, ShowCallback callback) {
  if (AnsweredWithoutShow(Ad::Rewarded, placement, callback)) return;
  // Unlike the interstitial path, no will-show event precedes this test; RewardedWillShow is
  // raised when the command calls OnWillShow.
  if (busyArea_.IsInArea()) {
    AdsDebug::Log("can't show rewarded ad while in monetization area, placement=" + OrNull(placement));
    AnyAdErrorOccured.Raise(placement, Ad::Rewarded, nullptr, AdFailure::Busy());
    RewardedDidFail.Raise(placement, AdCallbackResult::Busy());
    if (callback) callback(AdCallbackResult::Busy());
    return;
  }
  ExecuteRewardedCommand(placement, timeoutSeconds, std::move(callback));
}

void AdsController::ExecuteRewardedCommand(const std::string& placement, float timeoutSeconds, ShowCallback callback) {
  using Flags = RewardedCommand::StrategyFlags;
  auto flags = Flags::None;
  if (ShouldUseReserveAdChannel(Ad::Rewarded)) flags = flags | Flags::FallbackToReserve;
  if (config_.canFallbackToInterstitial) flags = flags | Flags::FallbackToInterstitials;
  if (ShouldUsePostbid(Ad::Rewarded)) flags = flags | Flags::UsePostbid;
  // A negative timeout means no limit, whereas 0 is kept as a real limit of zero seconds.
  const std::optional<double> limit = timeoutSeconds >= 0 ? std::optional<double>(timeoutSeconds) : std::nullopt;
  std::shared_ptr<IShowAdsCommand> command;
  if (registry_->MainRewardedAd.size() > 1 || HasAllFlags(flags, Flags::UsePostbid)) {
    command = std::make_shared<MultiUnitRewardedCommand>(*parts_.selection, *this, *parts_.observer, *parts_.loader,
                                                         timeoutSource_, busyArea_, limit, placement, flags,
                                                         std::move(callback), options_.internetReachable);
  } else {
    command = std::make_shared<RewardedCommand>(*registry_, *this, timeoutSource_, busyArea_, limit, placement, flags,
                                                std::move(callback), options_.internetReachable);
  }
  StartShowAdsCommand(std::move(command));
}

// --- Command listeners ---

void AdsController::ApplyErrorRule(const std::string& placement, Ad format, Providers::IAdUnit* unit,
                                   const AdFailure& failure) {
  // Dismissed and skipped ads are user outcomes, not errors, so they stay out of the common error
  // event. Both OnError listeners go through this rule.
  if (failure.Reason == AdFailureReason::Dismissed || failure.Reason == AdFailureReason::Skipped) return;
  AnyAdErrorOccured.Raise(placement, format, unit, failure);
}

// End of a single interstitial. A skipped result raises neither event and leaves the shown count
// alone.
void AdsController::OnComplete(const std::string& placement, Providers::IAdUnit*, const AdCallbackResult& result) {
  if (result.Success) {
    sessionValues_->InterstitialShown(placement);
    InterstitialDidShow.Raise(placement);
  } else if (!result.IsSkipped()) {
    InterstitialDidFail.Raise(placement, result);
  }
}

void AdsController::OnStepStarted(InterstitialCommand::Step step, Providers::IAdUnit* unit) {
  InterstitialStepStarted.Raise(step, unit);
}

void AdsController::OnError(const std::string& placement, Providers::IAdUnit* unit, const AdFailure& failure) {
  ApplyErrorRule(placement, Ad::Interstitial, unit, failure);
}

void AdsController::SetCurtain(bool enable) { DoubleInterstitialCurtainAction.Raise(enable); }

void AdsController::OnStepStarted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit) {
  DoubleInterstitialStepStarted.Raise(step, unit);
}

void AdsController::OnStepCompleted(DoubleInterstitialCommand::Step, Providers::IAdUnit*,
                                    const AdCallbackResult& result) {
  // The step report carries no placement, so it is taken from the last InterstitialTriggered call
  // made in ShowInterstitial.
  const auto placement = sessionValues_->TriggeredAdPlacement().value_or(std::string());
  if (result.Success) {
    InterstitialDidShow.Raise(placement);
  } else {
    InterstitialDidFail.Raise(placement, result);
  }
}

// Settles the counters for the pair: two successes count as a double show, one success or a skip
// in either place counts as one interstitial, and two plain failures count as nothing. The per-ad
// events have already come from OnStepCompleted.
void AdsController::OnComplete(const std::string& placement, const AdCallbackResult& first,
                               const AdCallbackResult& second) {
  if (first.Success && second.Success) {
    sessionValues_->DoubleInterstitialShown(placement);
    DoubleInterstitialsDidShow.Raise(placement);
  } else if (first.Success || second.Success || first.IsSkipped() || second.IsSkipped()) {
    sessionValues_->InterstitialShown(placement);
  }
}

void AdsController::OnLoadStarted() { RewardLoadingAction.Raise(true); }

void AdsController::OnLoadEnded() { RewardLoadingAction.Raise(false); }

void AdsController::OnWillShow(const std::string& placement) { RewardedWillShow.Raise(placement); }

void AdsController::OnFail(const std::string& placement, const AdCallbackResult& result) {
  RewardedDidFail.Raise(placement, result);
}

void AdsController::OnSuccess(const std::string& placement, Providers::IAdUnit*, const AdCallbackResult& result) {
  // Only a successful result is counted, but RewardedDidShow goes out either way, so listeners
  // have to read the result. The logged time is 0 when no unscaled clock was supplied.
  if (result.Success) {
    sessionValues_->RewardedAdShown(placement);
    AdsDebug::Log("rewarded ad was shown, time=" + Tools::InvariantNumber(clocks_.unscaled ? clocks_.unscaled() : 0));
  }
  RewardedDidShow.Raise(placement, result);
}

void AdsController::OnStepStarted(RewardedCommand::Step step, Providers::IAdUnit* unit) {
  RewardedStepStarted.Raise(step, unit);
}

// The format comes from the command because a rewarded request may fall back to an interstitial,
// so the failing unit need not be a rewarded one.
void AdsController::OnError(const std::string& placement, Ad format, Providers::IAdUnit* unit,
                            const AdFailure& failure) {
  ApplyErrorRule(placement, format, unit, failure);
}

// --- Banner and others ---

std::shared_ptr<Providers::IBannerAdUnit> AdsController::BannerUnit() const {
  // Only the first banner is shown, hidden or given a refresh rate, although the event relays
  // cover all of them.
  if (!registry_ || registry_->Banner.empty()) return nullptr;
  return registry_->Banner.front();
}

void AdsController::ShowBanner(const std::string& placement) {
  if (!IsAdFormatEnabled(Ad::Banner)) return;
  // Remembered even when there is no banner unit yet, so EnableBanner can show this placement
  // after the first load. A request for a disabled format returns earlier and leaves the old
  // placement in place.
  bannerPlacement_ = placement;
  AdsDebug::Log("show banner, placement=" + OrNull(placement));
  if (auto banner = BannerUnit()) banner->Show(placement);
}

// Acts on the unit alone; isBannerEnabled_ and the remembered placement stay, so a later change of
// the switch can bring the banner back.
void AdsController::HideBanner() {
  AdsDebug::Log("hide banner");
  if (auto banner = BannerUnit()) banner->Hide();
}

void AdsController::SetBannerRefreshRate(double seconds) {
  if (!isInitialized_) {
    AdsDebug::LogError("Can't set banner refresh rate until ads controller is initialized");
    return;
  }
  AdsDebug::Log("Set banner refresh rate");
  if (auto banner = BannerUnit()) banner->SetRefreshRate(seconds);
}

void AdsController::OpenDebugMenu() {
  AdsDebug::Log("open debug menu");
  if (provider_) provider_->OpenDebugMenu();
}

// Reached only from the debug service menu.
void AdsController::Cheat(const std::string& text) {
  // The cheat controller is made together with the units, so text sent before that point is
  // dropped with a warning.
  if (!cheats_) {
    AdsDebug::LogWarning("The ads debug console needs the ad units; they are not made yet");
    return;
  }
  cheats_->Handle(text);
}

}  // namespace BW::Ads
