/*
 * Builds one launch of the app in memory, so that a test can see which outside calls the boot
 * makes, in what order, and can decide when each answer comes. The doubles write to one CallLog,
 * which makes the order between different services visible. A test creates a BootBench, changes
 * the doubles' public fields, calls Launch, which binds the container and enters the boot state,
 * and then calls Step to let time pass. Doubles answer at once unless a field tells them to wait.
 */
#pragma once
// The boot's test bench: a project container with the real boot pieces and recording doubles of
// everything around them, all writing one call log, on a stepped frame loop.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "ads/IAdSdk.h"
#include "ads/AdsTestSupport.h"
#include "analytics/FakeAnalyticsService.h"
#include "analytics/IAdjustService.h"
#include "boot/BootInstaller.h"
#include "boot/BootState.h"
#include "boot/GameStateMachine.h"
#include "boot/LoadLevelState.h"
#include "core/PrefsSaveService.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Injection.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/ScreenTestSupport.h"
#include "sdk/crash/CrashReporter.h"
#include "servicemenu/IServiceMenu.h"

namespace BW::Boot::Testing {

// Calls in the order they happened; a call named in throwAt throws instead.
struct CallLog {
  std::vector<std::string> calls;
  std::set<std::string> throwAt;
  // The call is recorded before it throws, so a failing step still shows up in calls. Names are
  // matched whole, arguments included: "Adjust.Initialize" works as it is, but the frame rate call
  // needs "SetTargetFrameRate(60)".
  void Add(const std::string& call) {
    calls.push_back(call);
    if (throwAt.contains(call)) throw std::runtime_error(call + " broke");
  }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// Stands in for the device. Reading the launch URL or the refresh rate leaves no entry in the log;
// the calls that change something or ask for something do.
class RecordingPlatform final : public IBootPlatform {
 public:
  // Later: the answer is kept in pendingAdvertising for the test to give, from any thread.
  enum class AdvertisingAnswer { AtOnce, Later };

  explicit RecordingPlatform(CallLog& log) : log_(log) {}
  std::string launchUrl;
  RefreshRate refreshRate{60, 1};
  AdvertisingAnswer advertisingAnswer = AdvertisingAnswer::AtOnce;
  // Used for the immediate answer only; an empty optional answers that there is no id.
  std::optional<std::string> advertisingId = "idfa-1";
  // A test delivers a link by calling this signal, which reaches whatever handler OnDeepLink
  // connected.
  engine::Signal<const std::string&> links;
  // Empty until an id has been requested in Later mode; calling it before then throws
  // std::bad_function_call.
  std::function<void(std::optional<std::string>)> pendingAdvertising;

  std::string LaunchUrl() const override { return launchUrl; }
  // The connection goes back to the caller, so how long links keep arriving depends on who holds
  // it and not on this double.
  engine::ScopedConnection OnDeepLink(std::function<void(const std::string&)> handler) override {
    log_.Add("OnDeepLink");
    return links.Connect(std::move(handler));
  }
  void SetMultiTouchEnabled(bool enabled) override { log_.Add(fmt::format("SetMultiTouchEnabled({})", enabled)); }
  void SetVSyncCount(int count) override { log_.Add(fmt::format("SetVSyncCount({})", count)); }
  RefreshRate CurrentRefreshRate() const override { return refreshRate; }
  void SetTargetFrameRate(int fps) override { log_.Add(fmt::format("SetTargetFrameRate({})", fps)); }
  void SetTweensCapacity(std::size_t tweens, std::size_t sequences) override {
    log_.Add(fmt::format("SetTweensCapacity({}, {})", tweens, sequences));
  }
  engine::Task<> LoadDefaultStringTable() override {
    // A failure set for this call is thrown here, before there is a task to return, so the caller
    // meets a plain exception.
    log_.Add("LoadDefaultStringTable");
    return engine::CompletedTask();
  }
  void RequestAdvertisingId(std::function<void(std::optional<std::string>)> answered) override {
    log_.Add("RequestAdvertisingId");
    if (advertisingAnswer == AdvertisingAnswer::AtOnce) {
      // The answer arrives before RequestAdvertisingId returns, so the caller must be ready for it
      // before making the request.
      answered(advertisingId);
    } else {
      pendingAdvertising = std::move(answered);
    }
  }

 private:
  CallLog& log_;
};

class RecordingServiceMenu final : public ServiceMenu::IServiceMenu {
 public:
  explicit RecordingServiceMenu(CallLog& log) : log_(log) {}
  std::vector<std::string> handled;
  // Reports each link as handled. A link whose log entry throws is not added to handled.
  bool Handle(const std::string& url) override {
    log_.Add("ServiceMenu.Handle(" + url + ")");
    handled.push_back(url);
    return true;
  }

 private:
  CallLog& log_;
};

// The saved id answers at once; otherwise the id comes when the test calls Answer.
class RecordingAdjust final : public Analytics::IAdjustService {
 public:
  explicit RecordingAdjust(CallLog& log) : log_(log) {}
  // Reset it before Launch to make the id arrive late.
  std::optional<std::string> savedId = "adj-1";
  void Initialize() override { log_.Add("Adjust.Initialize"); }
  engine::Task<std::string> GetAdjustId() override {
    log_.Add("Adjust.GetAdjustId");
    // Without a saved id each caller gets the task of the same completion source, so one Answer
    // releases them all, however many times the id was asked for.
    return savedId ? engine::FromResult(*savedId) : answer_.Task();
  }
  void Answer(std::string id) { answer_.TrySetResult(std::move(id)); }

 private:
  CallLog& log_;
  engine::TaskCompletionSource<std::string> answer_;
};

class RecordingAdSdk final : public Ads::IAdSdk {
 public:
  explicit RecordingAdSdk(CallLog& log) : log_(log) {}
  // Public so that a test can set the SDK's own default without leaving a SetVerboseLogging entry
  // in the log.
  bool verbose = false;
  std::string userId;
  bool IsVerboseLoggingEnabled() const override { return verbose; }
  void SetVerboseLogging(bool enabled) override {
    log_.Add(fmt::format("AdSdk.SetVerboseLogging({})", enabled));
    verbose = enabled;
  }
  void SetUserId(const std::string& id) override {
    log_.Add("AdSdk.SetUserId(" + id + ")");
    userId = id;
  }
  // Ignores the date and returns 2, which is where the expected "Ads.SetRetentionDay(2)" comes
  // from.
  std::uint32_t UpdateRetentionDay(const engine::DateTime&) override {
    log_.Add("AdSdk.UpdateRetentionDay");
    return 2;
  }

 private:
  CallLog& log_;
};

// Replaces the fake controller's set-up calls with log entries. The overridden setters do not pass
// their values on to the base class, so the fake does not react to them.
class RecordingAdsController final : public Ads::Testing::FakeAdsController {
 public:
  explicit RecordingAdsController(CallLog& log)
      : FakeAdsController({}, {[] { return 0.0; }, [] { return 0.0; }}), log_(log) {}
  // Empty until Initialize has been called; afterwards it holds the complete config, of which the
  // log shows only the banner placement.
  std::optional<Ads::AdsControllerConfig> initializedWith;
  bool hasUserConsent = false;
  void SetRetentionDay(std::int32_t day) override { log_.Add(fmt::format("Ads.SetRetentionDay({})", day)); }
  void SetGameProgress(std::int32_t progress) override { log_.Add(fmt::format("Ads.SetGameProgress({})", progress)); }
  void SetHasUserConsent(bool consent) override {
    log_.Add(fmt::format("Ads.SetHasUserConsent({})", consent));
    hasUserConsent = consent;
  }
  void SetDoNotSell(bool value) override { log_.Add(fmt::format("Ads.SetDoNotSell({})", value)); }
  void SetIsAgeRestrictedUser(bool value) override { log_.Add(fmt::format("Ads.SetIsAgeRestrictedUser({})", value)); }
  void Initialize(Ads::AdsControllerConfig config, InitializeCallback callback) override {
    // The entry is written as InitializeAsync although the method is Initialize; tests search for
    // this exact text.
    log_.Add("Ads.InitializeAsync(" + config.bannerInitialPlacement.value_or("") + ")");
    initializedWith = std::move(config);
    // Success is reported inside the call, so the ads step needs no frame to finish.
    callback(true);
  }
  void OverrideAutoRetry(bool value) override { log_.Add(fmt::format("Ads.OverrideAutoRetry({})", value)); }
  // The shortest form of each number is written, so 1.5 and 6.0 appear as "1.5, 6".
  void OverrideRetryDelay(float min, float max) override { log_.Add(fmt::format("Ads.OverrideRetryDelay({}, {})", min, max)); }

 private:
  CallLog& log_;
};

class RecordingUserProperties final : public Analytics::IAnalyticsUserProperties {
 public:
  explicit RecordingUserProperties(CallLog& log) : log_(log) {}
  // Tells which state the app is in when a property is set.
  std::function<std::string()> describeMoment;
  void SetUserProperty(const std::string& name, const std::string& value) override {
    // The moment becomes part of the entry, as in "UserProperty(adjust_id=adj-1) during boot", so
    // one text check covers both the value and the time. It is asked for at the time of the call,
    // and without a describeMoment nothing is appended.
    log_.Add("UserProperty(" + name + "=" + value + ")" + (describeMoment ? describeMoment() : ""));
  }

 private:
  CallLog& log_;
};

class RecordingDependencyChecker final : public sdk::crash::IDependencyChecker {
 public:
  explicit RecordingDependencyChecker(CallLog& log) : log_(log) {}
  sdk::crash::DependencyStatus status = sdk::crash::DependencyStatus::Available;
  std::thread::id calledOn;
  engine::Task<sdk::crash::DependencyStatus> CheckAndFixDependenciesAsync() override {
    // Noted before the log entry, so the thread is known even when the call is set to throw.
    calledOn = std::this_thread::get_id();
    log_.Add("Firebase.CheckDependencies");
    return engine::FromResult(status);
  }

 private:
  CallLog& log_;
};

class RecordingRemoteConfig final : public Remote::IRemoteConfigService {
 public:
  explicit RecordingRemoteConfig(CallLog& log) : log_(log) {}
  // Shared with values_ below, so settings written to it after construction are the ones the boot
  // reads. It has to stay declared before values_, whose initialiser uses it.
  std::shared_ptr<Remote::FakeRemoteConfigProvider> provider = std::make_shared<Remote::FakeRemoteConfigProvider>();
  // The start-up fetch's wait, as the service bounds it; 0: no fetch.
  double fetchWaitSeconds = 0;
  // A coroutine, so a failure reaches the boot as a faulted task rather than a throw.
  engine::Task<> Initialize() override {
    log_.Add("Remote.Initialize");
    // At 0 the coroutine never suspends. Otherwise it waits on the stepped clock, so a wait of 3 s
    // needs 3 s worth of Step calls.
    if (fetchWaitSeconds > 0) {
      auto wait = engine::Delay(fetchWaitSeconds);
      co_await wait;
    }
  }
  Remote::RemoteValues& GetRemoteValues() override { return values_; }

 private:
  CallLog& log_;
  Remote::RemoteValues values_{provider};
};

// Only these two calls reach the log; the rest behave as in the fake service and leave no entry.
class RecordingAnalytics final : public Analytics::FakeAnalyticsService {
 public:
  explicit RecordingAnalytics(CallLog& log) : log_(log) {}
  void Initialize() override { log_.Add("Analytics.Initialize"); }
  void SetConsent(bool consent) override { log_.Add(fmt::format("Analytics.SetConsent({})", consent)); }

 private:
  CallLog& log_;
};

// Nothing is drawn, and hiding is logged as well, so a splash hidden too early would appear as an
// unexpected entry.
class RecordingSplash final : public ISplashScreenController {
 public:
  explicit RecordingSplash(CallLog& log) : log_(log) {}
  void Show() override { log_.Add("Splash.Show"); }
  void Hide() override { log_.Add("Splash.Hide"); }

 private:
  CallLog& log_;
};

// Switches off only the need for consent; the other options keep their defaults.
inline sdk::consent::LocalConsentPlatform::Options OutsideConsentRegion() {
  sdk::consent::LocalConsentPlatform::Options options;
  options.consentRequired = false;
  return options;
}

// Stays outside BootBench because Install and Launch take it with an empty-braces default: a
// nested class's member initialisers cannot be used there until the enclosing class is complete.
struct BootOptions {
  bool termsAccepted = true;
  bool recordSplash = true;
  sdk::consent::LocalConsentPlatform::Options consent = OutsideConsentRegion();
};

// One launch of the app over a store that survives it.
struct BootBench {
  using BootState = Infrastructure::StateMachine::GameStates::BootState;
  using LoadLevelState = Infrastructure::StateMachine::GameStates::LoadLevelState;
  using GameLoopState = Infrastructure::StateMachine::GameStates::GameLoopState;
  using Machine = Infrastructure::StateMachine::GameStateMachine;

  using Options = BootOptions;

  // Declared first because the doubles below keep a reference to it: it is built before them and
  // destroyed after them. The frame loop likewise comes before the tweens and scenes that are
  // built on it.
  CallLog log;
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::SceneLoader scenes{loop};
  std::shared_ptr<engine::TemplateRegistry> templates = std::make_shared<engine::TemplateRegistry>();
  std::shared_ptr<engine::Container> container = std::make_shared<engine::Container>();
  // Must stay before saves, which is built from it in the constructor's initialiser list.
  std::shared_ptr<engine::IPreferences> store;
  std::shared_ptr<Core::PrefsSaveService> saves;
  std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>(log);
  std::shared_ptr<RecordingServiceMenu> serviceMenu = std::make_shared<RecordingServiceMenu>(log);
  std::shared_ptr<RecordingAdjust> adjust = std::make_shared<RecordingAdjust>(log);
  std::shared_ptr<RecordingAdSdk> adSdk = std::make_shared<RecordingAdSdk>(log);
  std::shared_ptr<RecordingAdsController> ads = std::make_shared<RecordingAdsController>(log);
  std::shared_ptr<RecordingUserProperties> userProperties = std::make_shared<RecordingUserProperties>(log);
  std::shared_ptr<RecordingDependencyChecker> dependencies = std::make_shared<RecordingDependencyChecker>(log);
  std::shared_ptr<RecordingRemoteConfig> remote = std::make_shared<RecordingRemoteConfig>(log);
  std::shared_ptr<RecordingSplash> splash = std::make_shared<RecordingSplash>(log);
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(log);
  std::shared_ptr<Screen::Testing::FakeSystemInfo> systemInfo = std::make_shared<Screen::Testing::FakeSystemInfo>();
  std::shared_ptr<Screen::Testing::RecordingFeedback> feedback = std::make_shared<Screen::Testing::RecordingFeedback>();
  engine::Node* overlayRoot = nullptr;
  std::vector<std::string> gameplayStarts;

  // Give it the store of an earlier bench to play a second launch over the same saved data;
  // without one it starts with an empty store in memory. The save service is built from the
  // member, since the parameter has been moved from by then.
  explicit BootBench(std::shared_ptr<engine::IPreferences> keptStore = nullptr)
      : store(keptStore ? std::move(keptStore) : std::make_shared<engine::MemoryPreferences>()),
        saves(std::make_shared<Core::PrefsSaveService>(store)) {
    RegisterBootTemplates(*templates);
    scenes.SetTemplates(templates);
    // The container is still empty here. The injector shares it, so bindings added later by
    // Install are there when a scene is built.
    scenes.SetInjector(engine::ContainerInjector(container));
    // The persistent scene is set up separately because the overlay root lives in it, and the
    // splash and popups need the templates and injection too.
    scenes.PersistentScene().SetTemplates(templates);
    scenes.PersistentScene().SetInjector(engine::ContainerInjector(container));
    scenes.Register("Gameplay", [this](engine::Scene& scene) { scene.CreateNode("Gameplay").AddComponent<StartProbe>(this); });
    overlayRoot = &scenes.PersistentScene().CreateNode("Overlays");
    // Reads the machine at the moment a property is set. It resolves the machine from the
    // container, so it works only after the container has been installed.
    userProperties->describeMoment = [this] { return IsIn(Boot()) ? " during boot" : " after boot"; };
    // Values are text, as a remote source delivers them, and the readers convert them: "4" is
    // checked as the number 4, "1.5" as a delay of 1.5.
    remote->provider->Values = {{"ads_b2b_enabled", "true"},      {"ads_inter_min_progress_to_load", "4"},
                                {"ads_loading_auto_retry", "true"}, {"ads_loading_min_delay", "1.5"},
                                {"ads_loading_max_delay", "6"}};
  }

  // Binds the project container as the app does, with the doubles, and initialises it.
  void Install(const Options& options = {}) {
    // Passing false does not clear anything: over a kept store in which the terms were accepted,
    // they stay accepted.
    if (options.termsAccepted) saves->Save(Core::SaveKeys::TERMS_ACCEPTED_KEY, true);
    auto& c = *container;
    // Each double is cast to its interface first, so that the instance given has the type of the
    // binding.
    c.Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(saves));
    c.Bind<Core::ISystemInfo>().FromInstance(std::static_pointer_cast<Core::ISystemInfo>(systemInfo));
    c.Bind<Gameplay::IUserProgressService>().FromInstance(std::static_pointer_cast<Gameplay::IUserProgressService>(
        std::make_shared<Gameplay::UserProgressService>(std::make_shared<Gameplay::ProgressStorage>(saves))));
    c.Bind<Screen::IFeedbackService>().FromInstance(std::static_pointer_cast<Screen::IFeedbackService>(feedback));
    c.Bind<Remote::IRemoteConfigService>().FromInstance(std::static_pointer_cast<Remote::IRemoteConfigService>(remote));
    c.Bind<Analytics::IAnalyticsService>().FromInstance(std::static_pointer_cast<Analytics::IAnalyticsService>(analytics));
    c.Bind<ServiceMenu::IServiceMenu>().FromInstance(std::static_pointer_cast<ServiceMenu::IServiceMenu>(serviceMenu));
    c.Bind<Analytics::IAdjustService>().FromInstance(std::static_pointer_cast<Analytics::IAdjustService>(adjust));
    c.Bind<Ads::IAdSdk>().FromInstance(std::static_pointer_cast<Ads::IAdSdk>(adSdk));
    c.Bind<Ads::IAdsController>().FromInstance(std::static_pointer_cast<Ads::IAdsController>(ads));
    c.Bind<Analytics::IAnalyticsUserProperties>().FromInstance(
        std::static_pointer_cast<Analytics::IAnalyticsUserProperties>(userProperties));
    // Left unbound when a test wants the real splash, which InstallBoot then provides.
    if (options.recordSplash) c.Bind<ISplashScreenController>().FromInstance(std::static_pointer_cast<ISplashScreenController>(splash));
    c.Bind<sdk::crash::IDependencyChecker>().FromInstance(std::static_pointer_cast<sdk::crash::IDependencyChecker>(dependencies));
    BootInstallOptions install;
    install.platform = platform;
    install.scenes = &scenes;
    install.overlayRoot = overlayRoot;
    install.store = store;
    install.consent = options.consent;
    // Comes after the doubles are bound and before Initialize, so that the container is
    // initialised with everything in it.
    InstallBoot(c, install);
    c.Initialize();
  }

  // Resolves on each call and relies on the container handing out the same machine every time;
  // otherwise the checks of the active state would look at different objects.
  Machine& StateMachine() { return *container->Resolve<Infrastructure::StateMachine::GameStateMachine>(); }
  BootState& Boot() { return StateMachine().GetState<BootState>(); }
  // Compares addresses, so it asks for this very state object and not for one of the same type.
  bool IsIn(const Infrastructure::StateMachine::GameStates::IExitableState& state) { return StateMachine().ActiveState() == &state; }
  // Meant to be called once per bench, since Install would bind everything again; play a relaunch
  // with a new bench over the same store.
  void Launch(const Options& options = {}) {
    Install(options);
    StateMachine().Enter<BootState>();
  }
  // The default frame is 1/60 s, so Step(30) moves the clock by half a second.
  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) loop.Step(dt);
  }

  // Records the game scene's first Start, with the state the machine was in.
  struct StartProbe final : engine::Component {
    explicit StartProbe(BootBench* bench) : bench_(bench) {}
    void Start() override {
      // The state is read during Start itself, since the machine may have moved on by the time the
      // test looks.
      bench_->gameplayStarts.push_back(bench_->IsIn(bench_->StateMachine().GetState<GameLoopState>()) ? "GameLoopState" : "other");
    }
    BootBench* bench_;
  };
};

}  // namespace BW::Boot::Testing
