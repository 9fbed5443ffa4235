/*
 * Drives the ads controller from start-up to finished shows over a simulated mediation network on
 * a hand-stepped frame loop. A Rig wires up the network, the conditions, a plugin and the
 * controller, and Start() then begins initialisation with a test configuration. Time moves only
 * when a test calls Run(), so whatever is asserted before the next Run() must have happened
 * synchronously. The plugin and the event recorders write into one shared journal, which makes the
 * relative order of plugin calls and controller events checkable. Results come from three places:
 * the returned tasks, the journal and the network's own record of loads and shows.
 */
#include "ads/AdsController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsLoadingObserver.h"
#include "ads/AdsTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

using Testing::FakeInterstitial;
using Testing::MakeNetwork;
using Testing::Unit;
using Tools::AdShowContext;
using Tools::RangeFilter;

// Hands the controller whatever the closure builds, so the provider can be made from the rig's own
// network, settings and loop at the moment the controller asks for it.
class ProviderFactory final : public Providers::IAdsProviderFactory {
 public:
  explicit ProviderFactory(std::function<std::shared_ptr<Providers::IAdsProvider>()> make) : make_(std::move(make)) {}
  std::shared_ptr<Providers::IAdsProvider> CreateProvider() override { return make_(); }

 private:
  std::function<std::shared_ptr<Providers::IAdsProvider>()> make_;
};

// Writes what it hears into the rig's shared journal.
class JournalPlugin final : public IAdsPlugin {
 public:
  // Keeps a reference, so the journal must outlive the plugin. In the rig the journal is declared
  // before the plugin and the controller, and is therefore destroyed after both.
  explicit JournalPlugin(std::vector<std::string>& journal) : journal_(journal) {}
  std::shared_ptr<Conditions::IAdsConditions> ExtraConditions() override { return extra; }
  bool IsEnabled() const override { return enabled; }
  void Enable() override { enabled = true; }
  void Disable() override { enabled = false; }
  void OnAdLoaded(Providers::IAdUnit& unit) override { journal_.push_back("plugin loaded " + unit.AdUnitId()); }
  void OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure&) override {
    journal_.push_back("plugin failed " + unit.AdUnitId());
  }
  void OnAdShown(Providers::IAdUnit& unit, const std::string&, const AdCallbackResult&) override {
    journal_.push_back("plugin shown " + unit.AdUnitId());
  }
  void OnGameProgressChanged(std::int32_t oldProgress, std::int32_t newProgress) override {
    journal_.push_back("progress " + std::to_string(oldProgress) + "->" + std::to_string(newProgress));
  }
  bool enabled = false;
  // Null unless a test sets it, and then the plugin contributes no conditions of its own. A test
  // sets it before registering the plugin.
  std::shared_ptr<Conditions::IAdsConditions> extra;

 private:
  std::vector<std::string>& journal_;
};

// Refuses what the test names, and counts "show every N" over the controller's session values.
class TestConditions final : public Conditions::IAdsConditions {
 public:
  bool CanShowInterstitial(const std::string& placement) override {
    // refuseAll is checked first, so a blanket refusal does not consult the show-every counter.
    // Without a showEvery condition there is no frequency limit at all.
    return !refuseAll && (!showEvery || showEvery->IsMet(placement));
  }
  bool CanShowDoubleInterstitial(const std::string&) override { return doubles; }
  // One id blocks both showing and autoloading of the unit, which is why a single refusedId gives
  // a refusal on both sides in the permission test.
  bool CanShowAdUnit(const std::string& adUnitId, const AdShowContext&) override { return adUnitId != refusedId; }
  bool CanAutoloadAdUnit(const std::string& adUnitId) override { return adUnitId != refusedId; }
  void Configure() override { ++configured; }

  bool refuseAll = false;
  bool doubles = false;
  std::string refusedId;
  std::unique_ptr<Conditions::ShowEveryAdCondition> showEvery;
  int configured = 0;
};

// Drops each callback it is given, so a preload started through it does not finish by itself. Only
// the controller's own preload time limit can then let the units load.
class SilentPreloader final : public Preloader::IAdsPreloader {
 public:
  void Initialize(std::function<void(bool)>) override {}
  void PreloadBanner(std::function<void()>) override {}
  void PreloadInterstitial(std::function<void()>) override {}
  void PreloadRewardedAd(std::function<void()>) override {}
};
class SilentPreloaderFactory final : public Preloader::IAdsPreloaderFactory {
 public:
  std::shared_ptr<Preloader::IAdsPreloader> CreateProvider(AdChannel) override {
    return std::make_shared<SilentPreloader>();
  }
};

// The controller over the simulated network on a stepped loop: one main and one reserve
// interstitial, one main rewarded unit and the banner.
struct Rig {
  // The member order matters, because destruction runs in reverse. The recorders and the ticker go
  // first, since their callbacks use the controller and the journal; then the controller goes,
  // while the network and the loop it runs on still exist.
  engine::FrameLoop loop;
  std::shared_ptr<sdk::mediation::SimMediationSdk> network;
  std::shared_ptr<ApplovinStaticAdsSettings> settings = std::make_shared<ApplovinStaticAdsSettings>();
  std::shared_ptr<TestConditions> conditions = std::make_shared<TestConditions>();
  std::vector<std::string> journal;
  std::shared_ptr<JournalPlugin> plugin = std::make_shared<JournalPlugin>(journal);
  std::unique_ptr<AdsController> controller;
  engine::ScopedConnection ticker;
  engine::ConnectionBag recorders;

  // The constructor leaves the controller started, ticking and recorded but not initialised, so
  // tests can still exercise calls made before Initialize, or change the conditions and plugins
  // first.
  explicit Rig(std::string_view script = "{}", AdsController::Options options = {}, double sdkStartLimit = 0,
               std::shared_ptr<Preloader::IAdsPreloaderFactory> preloaders = nullptr)
      : network(MakeNetwork(script)) {
    network->Attach(loop);
    settings->sdkKey = "test-key";
    AdsController::SceneParts parts;
    parts.conditions = conditions;
    parts.preloaderFactory = std::move(preloaders);
    parts.providerFactory = std::make_shared<ProviderFactory>([this, sdkStartLimit] {
      return std::make_shared<Providers::ApplovinAdsProvider>(
          settings, std::vector<std::shared_ptr<Providers::IApplovinNetworkInitializer>>{}, network, loop,
          sdkStartLimit);
    });
    // The clocks come from the stepped loop, so the start-up and preload limits elapse through
    // Run() and no test has to wait in real time.
    controller = std::make_unique<AdsController>(AdsClocks::Of(loop), std::move(options), std::move(parts));
    controller->Start();
    // The rewarded load limit counts the deltas passed to Tick(). Without this ticker a request
    // whose ad does not fill would stay pending, however long the loop ran.
    ticker = loop.AddTicker(engine::FramePhase::Components,
                            [this](const engine::FrameTime& time) { controller->Tick(time.deltaTime); });
    controller->RegisterPlugin(plugin);
    RecordEvents();
  }

  // The common starting point that tests copy and alter. The reserve unit "ir" is listed, but
  // useReserveAdChannel is false by default, so it takes part only where a test switches that
  // channel on.
  static AdsControllerConfig Config() {
    AdsControllerConfig config;
    config.adUnits.Interstitials =
        std::vector<Config::AdUnitSettingsPtr>{Unit("inter", "im", AdChannel::Main), Unit("inter_r", "ir", AdChannel::Reserve)};
    config.adUnits.RewardedAds = std::vector<Config::AdUnitSettingsPtr>{Unit("rew", "rm", AdChannel::Main)};
    config.adUnits.Banner = Unit("banner", "b", AdChannel::Main);
    config.bannerInitialPlacement = "gameplay_bottom";
    return config;
  }

  engine::Task<bool> Start(AdsControllerConfig config = Config()) {
    return IAdsControllerExtensions::InitializeAsync(*controller, std::move(config));
  }
  // Frames are 0.1 s long, so time limits are checked with a margin of about one frame on each
  // side, such as 3.9 s and then 4.1 s for a limit of 4 s.
  void Run(double seconds) { loop.RunFor(seconds, 0.1); }
  // Takes the network's unit id, "im", and not the settings name, "inter". The list is kept in a
  // local so that both iterators belong to the same container.
  int LoadsOf(const std::string& unitId) const {
    const auto loads = network->RecentLoads();
    return static_cast<int>(std::count_if(loads.begin(), loads.end(), [&](const auto& l) { return l.unitId == unitId; }));
  }

  void RecordEvents() {
    auto& c = *controller;
    // The connections outlive this function, so the recorders below capture this helper by value;
    // a reference to it would dangle. They also capture the rig's address, so a rig must not be
    // moved once built.
    const auto result = [](const AdCallbackResult& r) {
      return r.Success ? std::string("ok") : std::string(EnumName(r.Failure.Reason));
    };
    recorders += c.InterstitialWillShow.Connect([this](const std::string& p) { journal.push_back("will show " + p); });
    recorders += c.InterstitialDidShow.Connect([this](const std::string& p) { journal.push_back("did show " + p); });
    recorders += c.InterstitialDidFail.Connect([this, result](const std::string& p, const AdCallbackResult& r) {
      journal.push_back("did fail " + p + " " + result(r));
    });
    recorders += c.AnyAdErrorOccured.Connect([this](const std::string& p, Ad format, Providers::IAdUnit* unit,
                                                    const AdFailure& f) {
      // The unit may be null: a request refused before a unit was chosen, as with Busy, reports
      // none. Such a line reads "error level_finish interstitial none Busy".
      journal.push_back("error " + p + " " + ToLogString(format) + " " + (unit ? unit->AdUnitId() : "none") + " " +
                        std::string(EnumName(f.Reason)));
    });
    recorders += c.RewardedDidShow.Connect([this, result](const std::string& p, const AdCallbackResult& r) {
      journal.push_back("rewarded did show " + p + " " + result(r));
    });
    recorders += c.RewardedDidFail.Connect([this, result](const std::string& p, const AdCallbackResult& r) {
      journal.push_back("rewarded did fail " + p + " " + result(r));
    });
    recorders += c.InterstitialAdLoaded.Connect([this](AdChannel ch) { journal.push_back("event loaded " + ToLogString(ch)); });
    recorders += c.BannerLoaded.Connect([this] { journal.push_back("event banner loaded"); });
  }
  // Matches only the start of a line, so "did show" does not pick up "rewarded did show ...". The
  // returned lines keep the journal's order.
  std::vector<std::string> Journal(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : journal) {
      if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
  }
};

bool Logged(const Utilities::ScopedLogRecording& log, std::string_view text) {
  return std::any_of(log.Lines().begin(), log.Lines().end(),
                     [&](const auto& line) { return line.message.find(text) != std::string::npos; });
}

// The expected answer and the expected post-initialisation agree in each row: a failed start must
// leave the plugin disabled, the conditions unconfigured, the units unloaded and the banner
// hidden, while a good start does all four.
TEST(AdsController, StartUpOutcomes) {
  struct Case {
    const char* name;
    const char* script;
    bool withBanner;
    bool expected;
    const char* logLine;
    bool postInit;
  };
  const Case cases[] = {
      {"invalid units", "{}", false, false,
       "Can't use received ad units because \"Banner ad unit is required\". Initialization failed", false},
      {"network fails to start", R"({"init": {"result": "failure"}})", true, false, "provider not initialized", false},
      {"network starts", "{}", true, true, "Startup ad loading:", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Utilities::ScopedLogRecording log;
    Rig rig(c.script);
    auto config = Rig::Config();
    if (!c.withBanner) config.adUnits.Banner = nullptr;
    auto started = rig.Start(config);
    // Three seconds is well below the default start-up limit of 8 s, so a completed task here
    // carries the real outcome and not the answer given when time runs out.
    rig.Run(3);
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_EQ(started.Result(), c.expected);
    EXPECT_EQ(rig.controller->IsInitialized(), c.expected);
    EXPECT_TRUE(Logged(log, c.logLine));
    EXPECT_EQ(rig.plugin->enabled, c.postInit);
    // Counts calls instead of keeping a flag, so configuring the conditions twice during one start
    // would fail as well.
    EXPECT_EQ(rig.conditions->configured, c.postInit ? 1 : 0);
    EXPECT_EQ(rig.LoadsOf("im") > 0, c.postInit) << "loading starts only after a successful start";
    EXPECT_EQ(rig.network->Banners.IsShown("b"), c.postInit) << "the banner shows once it has filled";
  }
}

// No frame runs between Start() and the checks, so the test also pins down that Initialize creates
// the loader synchronously, before the network has reported anything.
TEST(AdsController, TheLoaderFollowsTheLoadingStrategy) {
  for (const auto strategy : {AdsLoadingStrategy::Parallel, AdsLoadingStrategy::Sequential}) {
    Rig rig;
    auto config = Rig::Config();
    config.loadingStrategy = strategy;
    rig.Start(config).Forget();
    ASSERT_NE(rig.controller->AdsLoader(), nullptr);
    EXPECT_EQ(rig.controller->AdsLoader()->Type(), strategy);
  }
}

// A start the network does not report in time must not hold the game; a late start is still used.
TEST(AdsController, AnUnreportedStartIsAnsweredFalseAfterTheTimeLimit) {
  AdsController::Options options;
  options.startupTimeLimit = 4;
  // The network reports after 6 s against a limit of 4 s. The task is open at 3.9 s and false at
  // 4.1 s; by 7.1 s the late report has arrived and the post-initialisation has run, although the
  // caller was already told false.
  Rig rig(R"({"init": {"result": "success", "delay_ms": 6000}})", options);
  auto started = rig.Start();
  rig.Run(3.9);
  EXPECT_FALSE(started.IsCompleted());
  rig.Run(0.2);
  ASSERT_TRUE(started.IsCompleted());
  EXPECT_FALSE(started.Result());
  EXPECT_FALSE(rig.controller->IsInitialized());
  rig.Run(3);
  EXPECT_TRUE(rig.controller->IsInitialized());
  EXPECT_TRUE(rig.plugin->enabled);
  EXPECT_GT(rig.LoadsOf("im"), 0);
}

// A pre-bid that never answers must not keep the units from loading.
TEST(AdsController, ThePreloadIsTimeLimited) {
  AdsController::Options options;
  options.preloadTimeLimit = 2;
  Rig rig("{}", options, 0, std::make_shared<SilentPreloaderFactory>());
  auto started = rig.Start();
  rig.Run(1.5);
  // Start-up is answered while the preload is still pending: 1.5 s is inside the 2 s limit, so the
  // result does not wait for the preload, only the loading does. At 2.5 s the limit has passed and
  // "im" is requested.
  ASSERT_TRUE(started.IsCompleted() && started.Result());
  EXPECT_EQ(rig.LoadsOf("im"), 0) << "loading waits for the preload";
  rig.Run(1);
  EXPECT_GT(rig.LoadsOf("im"), 0) << "loading starts once the preload's time is up";
}

// Each row scripts the network, sends one interstitial request and compares four views of it: the
// caller's result, the events in order, the unit the network displayed and the placement kept in
// the session values.
TEST(AdsController, InterstitialRequestsThroughTheCommands) {
  struct Case {
    const char* name;
    const char* script;
    bool useReserve;
    bool secondMainUnit;
    AdCallbackResult expected;
    const char* shownUnit;
    std::vector<std::string> events;
  };
  // A fallback stays within one request. When "im" fails to display, its error is reported, "ir"
  // is shown and the caller still gets a success, with a single "will show" and no "did fail".
  // Between two loaded main units the higher ecpm wins, so 20 for "im2" beats 5 for "im".
  const Case cases[] = {
      {"main shows", "{}", false, false, AdCallbackResult::Completed(), "im",
       {"will show level_finish", "did show level_finish"}},
      {"reserve after a failed display", R"({"units": {"im": {"shows": [{"kind": "display_fail"}]}}})", true, false,
       AdCallbackResult::Completed(), "ir",
       {"will show level_finish", "error level_finish interstitial im FailedToDisplay", "did show level_finish"}},
      {"nothing filled", R"({"default": {"fill_rate": 0}})", false, false,
       AdCallbackResult::Failed(AdFailureReason::NoFill), "",
       {"will show level_finish", "error level_finish interstitial im NoFill", "did fail level_finish NoFill"}},
      {"the better paying of two main units",
       R"({"units": {"im": {"ecpm": [5, 5]}, "im2": {"ecpm": [20, 20]}}})", false, true,
       AdCallbackResult::Completed(), "im2", {"will show level_finish", "did show level_finish"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    auto config = Rig::Config();
    config.useReserveAdChannel = c.useReserve;
    if (c.secondMainUnit) config.adUnits.Interstitials->push_back(Unit("inter2", "im2", AdChannel::Main));
    rig.Start(config).Forget();
    rig.Run(7);  // past the reserve's and the second unit's start-up delays
    // Drops what start-up wrote, such as the fills, so that only this request's events are
    // compared.
    rig.journal.clear();
    auto shown = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
    rig.Run(3);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result().Success, c.expected.Success);
    EXPECT_EQ(shown.Result().Failure.Reason, c.expected.Failure.Reason);
    std::vector<std::string> events;
    for (const auto& line : rig.journal) {
      // The trailing space in "did " keeps both "did show" and "did fail". Plugin lines and load
      // events are left out, because reloads after the show would add lines unrelated to the
      // outcome.
      if (line.starts_with("will show") || line.starts_with("did ") || line.starts_with("error")) events.push_back(line);
    }
    EXPECT_EQ(events, c.events);
    std::string shownUnit;
    for (const auto& show : rig.network->RecentShows()) {
      // Each match overwrites the one before, so the last interstitial entry counts. This takes
      // the network's list to run from oldest to newest.
      if (show.family == sdk::mediation::Family::Interstitial) shownUnit = show.unitId;
    }
    EXPECT_EQ(shownUnit, c.shownUnit);
    // Only a completed show may update the last placement; after a failed request it must still be
    // empty.
    EXPECT_EQ(rig.controller->SessionValues().GetLastShownAdPlacement(Ad::Interstitial),
              c.expected.Success ? "level_finish" : "");
  }
}

// Covers a rewarded ad that is ready, one that does not fill in time, and a second request made
// while the first is still being answered.
TEST(AdsController, RewardedRequestsThroughTheCommands) {
  {
    SCOPED_TRACE("already loaded");
    Rig rig;
    rig.Start().Forget();
    rig.Run(2);
    auto shown = IAdsControllerExtensions::LoadAndShowRewardedAdAsync(*rig.controller, "hint_bulb", 10);
    rig.Run(3);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdCallbackResult::Completed());
    EXPECT_EQ(rig.Journal("rewarded"), std::vector<std::string>{"rewarded did show hint_bulb ok"});
    EXPECT_EQ(rig.controller->SessionValues().GetLastShownAdPlacement(Ad::Rewarded), "hint_bulb");
  }
  {
    SCOPED_TRACE("no fill within the limit");
    // The first load of "rm" is scripted not to answer, so the request can end only through its
    // own limit of 10 s. It is open after 9.9 s and has failed with Timeout after 10.1 s.
    Rig rig(R"({"units": {"rm": {"loads": [{"kind": "never"}]}}})");
    rig.Start().Forget();
    rig.Run(2);
    std::vector<bool> loading;
    auto connection = rig.controller->RewardLoadingAction.Connect([&](bool on) { loading.push_back(on); });
    auto shown = IAdsControllerExtensions::LoadAndShowRewardedAdAsync(*rig.controller, "hint_bulb", 10);
    rig.Run(9.9);
    EXPECT_FALSE(shown.IsCompleted());
    rig.Run(0.2);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result().Failure.Reason, AdFailureReason::Timeout);
    // The loading signal must come as a pair even when the load times out. A listener that puts up
    // a waiting screen on true would otherwise keep it up after the failure.
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.Journal("rewarded did fail"), std::vector<std::string>{"rewarded did fail hint_bulb Timeout"});
    // The timed-out error still names "rm", although that unit had nothing loaded, so a listener
    // can tell which unit let the request down.
    EXPECT_EQ(rig.Journal("error"), std::vector<std::string>{"error hint_bulb rewarded rm Timeout"});
  }
  {
    SCOPED_TRACE("a request from inside the callback");
    Rig rig;
    rig.Start().Forget();
    rig.Run(2);
    std::optional<AdCallbackResult> nested;
    // The first request still holds the monetization area while its callback runs, so a new
    // request made from there is answered Busy. Game code that wants another ad has to ask after
    // the callback has returned.
    rig.controller->LoadAndShowRewardedAd("hint_bulb", 10, [&](const AdCallbackResult&) {
      rig.controller->LoadAndShowRewardedAd("reward_multiply", 10,
                                            [&](const AdCallbackResult& result) { nested = result; });
    });
    rig.Run(3);
    // The optional tells a nested request that was refused from one that was not answered at all.
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, AdCallbackResult::Busy());
  }
}

// A double needs three things together: the config flag, which also opens the SecondInter channel,
// a unit on that channel, and conditions that allow doubles.
TEST(AdsController, ADoubleInterstitialShowsBothAdsAndReportsEachStep) {
  Rig rig;
  auto config = Rig::Config();
  config.useDoubleInterstitials = true;
  config.adUnits.Interstitials->push_back(Unit("inter_s", "is", AdChannel::SecondInter));
  rig.conditions->doubles = true;
  rig.Start(config).Forget();
  // Long enough for the second interstitial's first load, which is held back by a start-up delay
  // of 3 s by default.
  rig.Run(5);
  std::vector<bool> curtain;
  int pairs = 0;
  auto curtainSeen = rig.controller->DoubleInterstitialCurtainAction.Connect([&](bool up) { curtain.push_back(up); });
  auto pairSeen = rig.controller->DoubleInterstitialsDidShow.Connect([&](const std::string&) { ++pairs; });
  rig.journal.clear();
  auto shown = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
  rig.Run(4);
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.Result().Success);
  // Each of the two ads raises its own "did show", while the pair event fires once. A listener
  // that counts requests must therefore not count "did show" events. The curtain goes up once and
  // comes down once over the whole sequence.
  EXPECT_EQ(rig.Journal("did show"), (std::vector<std::string>{"did show level_finish", "did show level_finish"}));
  EXPECT_EQ(curtain, (std::vector<bool>{true, false}));
  EXPECT_EQ(pairs, 1);
}

// A plugin's own conditions count while it is registered; unregistering switches it off.
TEST(AdsController, APluginsConditionsLeaveWithIt) {
  Rig rig;
  // A separate object from the rig's own conditions, which go on allowing everything. The refusal
  // can thus come only from the gate plugin.
  auto refusing = std::make_shared<TestConditions>();
  refusing->refuseAll = true;
  auto gate = std::make_shared<JournalPlugin>(rig.journal);
  gate->extra = refusing;
  rig.controller->RegisterPlugin(gate);
  rig.Start().Forget();
  rig.Run(2);
  ASSERT_TRUE(gate->enabled);
  auto refused = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
  // No frame has run since the request, so a refusal by the conditions is answered inside the call
  // itself. It arrives as a skip and not as a failure.
  ASSERT_TRUE(refused.IsCompleted());
  EXPECT_TRUE(refused.Result().IsSkipped());
  rig.controller->UnregisterPlugin(gate);
  EXPECT_FALSE(gate->enabled);
  // The same request as before with nothing else changed, so its success shows that the plugin's
  // conditions were removed together with the plugin.
  auto shown = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
  rig.Run(3);
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.Result().Success);
}

// Before Initialize, or after it failed, there are no units: shows fail and the banner calls do
// nothing.
TEST(AdsController, WithoutUnitsShowsAnswerNotInitialized) {
  for (const bool initialize : {false, true}) {
    SCOPED_TRACE(initialize ? "invalid units" : "not configured");
    Rig rig;
    if (initialize) {
      auto config = Rig::Config();
      // With no interstitial list the units count as invalid, so Initialize fails before any unit
      // exists. Both rounds therefore expect identical answers.
      config.adUnits.Interstitials.reset();
      rig.Start(config).Forget();
    }
    auto inter = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
    auto rewarded = IAdsControllerExtensions::LoadAndShowRewardedAdAsync(*rig.controller, "hint_bulb", 10);
    ASSERT_TRUE(inter.IsCompleted() && rewarded.IsCompleted());
    EXPECT_EQ(inter.Result(), AdCallbackResult::Failed(AdFailureReason::NotInitialized));
    EXPECT_EQ(rewarded.Result(), AdCallbackResult::Failed(AdFailureReason::NotInitialized));
    // These calls have no result to check. They must simply return when there are no units to act
    // on.
    rig.controller->ShowBanner("gameplay_bottom");
    rig.controller->HideBanner();
    rig.controller->SetBannerRefreshRate(30);
    rig.controller->SyncConditions();
    rig.controller->OverrideAutoRetry(true);
    rig.controller->OverrideRetryDelay(1, 2);
    EXPECT_FALSE(rig.controller->IsInterstitialReady());
    EXPECT_FALSE(rig.controller->IsInterstitialPossibleToShow("level_finish"));
    // Requests that could not run are not counted as triggers, so they do not shift rules that
    // count requests.
    EXPECT_EQ(rig.controller->SessionValues().TriggerCount(), 0);
  }
}

TEST(AdsController, SwitchedOffFormatsCompleteAtOnceWithoutEvents) {
  // With a mask of 0, switching ads off leaves interstitials running, so the request shows a real
  // ad. With the Interstitial bit set it is answered at once.
  for (const std::uint32_t disabled : {0u, static_cast<std::uint32_t>(AdsController::Interstitial)}) {
    SCOPED_TRACE(disabled);
    AdsController::Options options;
    options.disableAdTypes = disabled;
    Rig rig("{}", options);
    rig.Start().Forget();
    rig.Run(1);
    rig.controller->SetIsAdsEnabled(false);
    auto shown = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
    EXPECT_EQ(shown.IsCompleted(), disabled != 0) << "a format still on shows its ad";
    EXPECT_EQ(rig.Journal("will show").size(), disabled ? 0u : 1u);
    rig.Run(3);
    ASSERT_TRUE(shown.IsCompleted());
    // Both rounds end in Completed, so the caller cannot tell a switched-off format from a shown
    // ad. The network's count of shows, 1 or 0, is what separates them.
    EXPECT_EQ(shown.Result(), AdCallbackResult::Completed());
    const auto shows = rig.network->RecentShows();
    EXPECT_EQ(std::count_if(shows.begin(), shows.end(),
                            [](const auto& show) { return show.family == sdk::mediation::Family::Interstitial; }),
              disabled ? 0 : 1);
  }
}

TEST(AdsController, ABusyRequestIsRefusedWithItsEventsInOrderAndNotCounted) {
  Rig rig;
  rig.Start().Forget();
  rig.Run(1);
  // Entering the area by hand stands for another ad or purchase flow in progress. It is not left
  // again, so both requests below meet a busy controller.
  rig.controller->MonetizationAreaHandling().EnterArea();
  rig.journal.clear();
  auto inter = IAdsControllerExtensions::ShowInterstitialAsync(*rig.controller, "level_finish");
  auto rewarded = IAdsControllerExtensions::LoadAndShowRewardedAdAsync(*rig.controller, "hint_bulb", 10);
  ASSERT_TRUE(inter.IsCompleted() && rewarded.IsCompleted());
  EXPECT_EQ(inter.Result(), AdCallbackResult::Busy());
  EXPECT_EQ(rewarded.Result(), AdCallbackResult::Busy());
  // The whole journal is compared, so an extra event would fail the test too. A refused
  // interstitial still raises "will show" before its error; the error comes before the matching
  // "did fail" for both formats.
  EXPECT_EQ(rig.journal, (std::vector<std::string>{
                             "will show level_finish",
                             "error level_finish interstitial none Busy",
                             "did fail level_finish Busy",
                             "error hint_bulb rewarded none Busy",
                             "rewarded did fail hint_bulb Busy",
                         }));
  EXPECT_EQ(rig.controller->SessionValues().TriggerCount(), 0);
}

// The conditions' refusal is a skip: counted as triggered, no failure event, and counted as a skip
// so that "show every 2" lets every second request through.
TEST(AdsController, RefusedConditionsSkipAndCountTowardsShowEvery) {
  Rig rig;
  // The condition reads the controller's own session values, so the counts it sees are those the
  // controller writes while handling requests.
  rig.conditions->showEvery = std::make_unique<Conditions::ShowEveryAdCondition>(2, rig.controller->SessionValues());
  rig.Start().Forget();
  rig.Run(1);
  std::vector<int> skipped;
  for (int i = 0; i < 5; ++i) {
    rig.controller->ShowInterstitial("level_finish", [&, i](const AdCallbackResult& r) {
      if (r.IsSkipped()) skipped.push_back(i);
    });
    // Gives the ad time to finish and the next one to load. Without it a later request could be
    // answered Busy or NoFill and upset the pattern.
    rig.Run(3);
  }
  // Requests 0, 2 and 4 show, 1 and 3 are skipped. If a skip were not counted, the condition would
  // see the same numbers next time and would keep refusing after request 1.
  EXPECT_EQ(skipped, (std::vector<int>{1, 3}));
  EXPECT_EQ(rig.controller->SessionValues().TriggerCount(), 5);
  EXPECT_TRUE(rig.Journal("error").empty());
  EXPECT_EQ(rig.Journal("did fail level_finish Skipped").size(), 0u);
}

// Each row has at most one reason to refuse, so the test fixes the wording of each reason and
// whether it applies to showing, loading or both, but not which one wins when several apply. An
// empty reason means allowed.
TEST(AdsController, UnitPermissionReasons) {
  struct Case {
    const char* name;
    AdChannel channel;
    RangeFilter activeDays, progressToLoad, progressToShow;
    bool canBeFallback;
    bool refusedByConditions;
    Providers::AdUnitStatus status;
    bool fallbackContext;
    const char* showReason;
    const char* loadReason;
  };
  const RangeFilter any;
  // No upper bound, so progress 5 and above passes and the progress of 2 set below does not.
  const RangeFilter fromFive(5, std::nullopt);
  using S = Providers::AdUnitStatus;
  const Case cases[] = {
      {"allowed", AdChannel::Main, any, any, any, true, false, S::Empty, true, "", ""},
      {"reserve channel off", AdChannel::Reserve, any, any, any, true, false, S::Empty, false,
       "Ad channel is disabled by config.", "Ad channel is disabled by config."},
      {"not an active day", AdChannel::Main, RangeFilter(0, 1), any, any, true, false, S::Empty, false,
       "Ad unit is inactive today.", "Ad unit is inactive today."},
      {"too early to show", AdChannel::Main, any, any, fromFive, true, false, S::Empty, false,
       "Out of range game progress.", ""},
      {"too early to load", AdChannel::Main, any, fromFive, any, true, false, S::Empty, false, "",
       "Out of range game progress."},
      {"refused by the conditions", AdChannel::Main, any, any, any, true, true, S::Empty, false,
       "Ad unit is disabled by ads conditions.", "Ad unit is disabled by ads conditions."},
      {"not a fallback", AdChannel::Main, any, any, any, false, false, S::Empty, true, "Ad unit can't be a fallback.",
       ""},
      {"not a fallback, asked first", AdChannel::Main, any, any, any, false, false, S::Empty, false, "", ""},
      {"already loading", AdChannel::Main, any, any, any, true, false, S::Loading, false, "", "Status is not Empty."},
  };
  Rig rig;
  rig.Start().Forget();
  // Day 3 lies outside the 0 to 1 range of the inactive row. The unbounded filters in the other
  // rows accept it.
  rig.controller->SetRetentionDay(3);
  rig.controller->SetGameProgress(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = Unit("u", "u", c.channel);
    settings->ActiveDays = c.activeDays;
    settings->ProgressToLoad = c.progressToLoad;
    settings->ProgressToShow = c.progressToShow;
    settings->CanBeFallback = c.canBeFallback;
    // The unit is not one the controller created, so the answers must come from its settings, its
    // status and the conditions, not from a lookup among the registered units.
    FakeInterstitial unit(settings);
    unit.SetStatus(c.status);
    // Set again in each round, so a refusal from an earlier row cannot leak into the next.
    rig.conditions->refusedId = c.refusedByConditions ? "u" : "";
    // CanBeFallback matters only when the context says fallback: the same unit is refused in one
    // row and allowed in the next. Loading takes no context, so it is not affected. An Empty
    // status does not block showing here, since permission is a separate question from readiness.
    const auto show = rig.controller->CanShowAdUnit(unit, AdShowContext::Interstitial("level_finish", c.fallbackContext));
    const auto load = rig.controller->CanLoadAdUnit(unit);
    EXPECT_EQ(show, std::make_pair(std::string(c.showReason).empty(), std::string(c.showReason)));
    EXPECT_EQ(load, std::make_pair(std::string(c.loadReason).empty(), std::string(c.loadReason)));
  }
}

// A fill reaches the plugins first, then the loading observer, and the controller's event last (the
// banner is filled for the observer as soon as it is created, so only its two ends show).
TEST(AdsController, AFillIsRelayedInItsFixedOrder) {
  Rig rig(R"({"default": {"latency_ms": [500, 500]}})");
  rig.Start().Forget();
  // Fills take 0.5 s, so 0.2 s is enough to initialise but not to fill. That gap is where the
  // observer can be hooked up before the first interstitial arrives.
  rig.Run(0.2);
  ASSERT_TRUE(rig.controller->IsInitialized());
  auto* observer = rig.controller->LoadingObserver();
  ASSERT_NE(observer, nullptr);
  auto interstitial = observer->WhenLoaded(Ad::Interstitial, AdChannel::Main);
  interstitial.State()->OnCompleted([&] { rig.journal.push_back("observer im"); });
  rig.journal.clear();
  rig.Run(2);
  // Picks the given lines out of the journal in the order they were written, whatever order they
  // are passed in, so comparing with the expected list really tests the sequence. A repeated line
  // would appear twice and fail.
  const auto order = [&](std::initializer_list<std::string> lines) {
    std::vector<std::string> picked;
    for (const auto& line : rig.journal) {
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) picked.push_back(line);
    }
    return picked;
  };
  EXPECT_EQ(order({"plugin loaded im", "observer im", "event loaded main"}),
            (std::vector<std::string>{"plugin loaded im", "observer im", "event loaded main"}));
  EXPECT_EQ(order({"plugin loaded b", "event banner loaded"}),
            (std::vector<std::string>{"plugin loaded b", "event banner loaded"}));
}

TEST(AdsController, TheBannerFollowsItsEnablingFlagAndTheAdsSwitch) {
  Rig rig;
  rig.Start().Forget();
  rig.Run(2);
  ASSERT_TRUE(rig.network->Banners.IsShown("b"));
  // One of the inputs combined into the banner's enabling flag, here standing for a popup that
  // covers the banner. Changing it takes effect at once, with no frame in between.
  auto popup = rig.controller->IsBannerEnabled().GetDependency(true);
  popup->SetValue(false);
  EXPECT_FALSE(rig.network->Banners.IsShown("b"));
  popup->SetValue(true);
  EXPECT_TRUE(rig.network->Banners.IsShown("b"));
  rig.controller->SetIsAdsEnabled(false);
  EXPECT_FALSE(rig.network->Banners.IsShown("b")) << "switching ads off hides the banner at once";
  // The switch works one way for the banner: turning ads off hides it, but turning them on does
  // not bring it back as releasing the popup input did.
  rig.controller->SetIsAdsEnabled(true);
  EXPECT_FALSE(rig.network->Banners.IsShown("b")) << "switching them on again shows nothing by itself";
}

TEST(AdsController, GameProgressReachesThePluginsOnlyOnceInitialized) {
  Rig rig;
  rig.controller->SetGameProgress(3);
  auto started = rig.Start();
  // Start() has returned but no frame has run, so the controller is not initialised yet and this
  // change is stored without telling the plugins.
  rig.controller->SetGameProgress(4);
  rig.Run(1);
  ASSERT_TRUE(started.IsCompleted() && started.Result());
  rig.controller->SetGameProgress(5);
  // The values 3 and 4 were kept silently, which is why the one reported change starts from 4 and
  // not from 0.
  EXPECT_EQ(rig.Journal("progress"), std::vector<std::string>{"progress 4->5"});
  EXPECT_EQ(rig.controller->SessionValues().GameProgress(), 5);
}

TEST(AdsController, TheDebugConsoleWorksOnTheUnitsOnceTheyExist) {
  Rig rig;
  // There are no units yet, so the command has nothing to act on. The check after start-up also
  // shows that it is not held back and carried out later.
  rig.controller->Cheat("fail im no-fill");
  rig.Start().Forget();
  rig.Run(1);
  EXPECT_TRUE(rig.Journal("plugin failed").empty());
  rig.controller->Cheat("fail im no-fill");
  // The scripted failure reaches the plugin within the Cheat call, along the same relay as a real
  // load failure.
  EXPECT_EQ(rig.Journal("plugin failed"), std::vector<std::string>{"plugin failed im"});
}

// Only units whose settings allow it take the remote auto-retry value, and only once started.
TEST(AdsController, AutoRetryIsOverriddenForPermittedUnitsAfterStartUp) {
  Utilities::ScopedLogRecording log;
  // Nothing fills, so the units keep retrying. The retries matter because the new setting becomes
  // visible only in the parameters of a later load.
  Rig rig(R"({"default": {"fill_rate": 0}})");
  auto config = Rig::Config();
  (*config.adUnits.Interstitials)[0]->CanOverrideAutoRetry = true;
  rig.controller->OverrideAutoRetry(false);
  EXPECT_TRUE(Logged(log, "Can't override auto retry before init."));
  rig.Start(config).Forget();
  rig.Run(1);
  // Returns the flag of the newest load for a unit, as later entries overwrite earlier ones. The
  // parameter is inverted: "false" means auto retry is on. A load without the parameter would
  // throw from at().
  const auto lastDisableFlag = [&](const std::string& unitId) {
    std::optional<std::string> flag;
    for (const auto& load : rig.network->RecentLoads()) {
      if (load.unitId == unitId) flag = load.parameters.at("disable_auto_retries");
    }
    return flag;
  };
  EXPECT_EQ(lastDisableFlag("im"), "false");
  rig.controller->OverrideAutoRetry(false);
  rig.Run(10);  // the failed loads are retried
  EXPECT_EQ(lastDisableFlag("im"), "true");
  // "rm" was not given CanOverrideAutoRetry, so it keeps its own setting although the override
  // call went to the whole controller.
  EXPECT_EQ(lastDisableFlag("rm"), "false");
}

// The session number arrives from the game's ads service after the ads have started; the
// first-session banner lock must still take effect then.
TEST(AdsController, TheFirstSessionBannerLockArmsWhenTheSessionBecomesKnown) {
  Rig rig;
  auto config = Rig::Config();
  config.bannerFirstSessionLockDuration = 30;
  rig.Start(config).Forget();
  rig.Run(2);
  // The session number is still 0 here, so the lock has not engaged and the banner is already
  // visible. That makes hiding it after the fact part of the test.
  ASSERT_EQ(rig.controller->SessionValues().Session(), 0);
  ASSERT_TRUE(rig.network->Banners.IsShown("b"));
  rig.controller->SessionValues().SetSession(1);
  EXPECT_FALSE(rig.network->Banners.IsShown("b"));
  // The 30 s run from the moment the session became known and not from start-up: this point is 31
  // s after Start() and the banner is still locked. It returns within the next 1.5 s, without a
  // new show call.
  rig.Run(29);
  EXPECT_FALSE(rig.network->Banners.IsShown("b"));
  rig.Run(1.5);
  EXPECT_TRUE(rig.network->Banners.IsShown("b"));
}

}  // namespace
}  // namespace BW::Ads
