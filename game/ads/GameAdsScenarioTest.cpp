// The game's ads service and conditions over the real ads controller and the simulated network.

#include <gtest/gtest.h>

#include "ads/AdsAnalytics.h"
#include "ads/AdsController.h"
#include "ads/AdsService.h"
#include "ads/AdsValues.h"
#include "ads/GameAdPopupsController.h"
#include "ads/GameAdsConditions.h"
#include "ads/GameAdsTestSupport.h"
#include "screen/ScreenTestSupport.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/UiTestSupport.h"

namespace BW::Ads {
namespace {

using namespace Testing;

// Hands the controller a provider from the given function, so the test keeps hold of the simulated
// network behind it.
class NetworkProviders final : public Providers::IAdsProviderFactory {
 public:
  explicit NetworkProviders(std::function<std::shared_ptr<Providers::IAdsProvider>()> make) : make_(std::move(make)) {}
  std::shared_ptr<Providers::IAdsProvider> CreateProvider() override { return make_(); }

 private:
  std::function<std::shared_ptr<Providers::IAdsProvider>()> make_;
};

// Wires the service, controller, conditions and network as one game driven by the scene's loop.
// Declaration order matters: the ticker comes last and so is dropped first, before the controller
// its callback uses, while the scene with the loop is destroyed last.
struct Game {
  Ui::Testing::UiScene ui;
  std::shared_ptr<sdk::mediation::SimMediationSdk> network = MakeNetwork("{}");
  std::shared_ptr<ApplovinStaticAdsSettings> settings = std::make_shared<ApplovinStaticAdsSettings>();
  FakeRemote remote;
  std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
  // Runs on the loop's unscaled clock, the one the tests compare ad times with.
  std::shared_ptr<AdsValues> values = std::make_shared<AdsValues>(AdsClocks::Of(ui.loop).unscaled);
  std::shared_ptr<AdsConditions> conditions = std::make_shared<AdsConditions>(remote.service, progress, values);
  std::shared_ptr<AdsController> controller;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(ui.loop);
  std::shared_ptr<AdsService> service;
  engine::ScopedConnection ticker;

  Game() {
    EXPECT_TRUE(Ui::Testing::LoadEnglishTexts());
    network->Attach(ui.loop);
    settings->sdkKey = "test-key";
    AdsController::SceneParts parts;
    parts.conditions = conditions;
    parts.providerFactory = std::make_shared<NetworkProviders>([this] {
      return std::make_shared<Providers::ApplovinAdsProvider>(
          settings, std::vector<std::shared_ptr<Providers::IApplovinNetworkInitializer>>{}, network, ui.loop, 0);
    });
    controller = std::make_shared<AdsController>(AdsClocks::Of(ui.loop), AdsController::Options{}, std::move(parts));
    // The controller takes the conditions in its parts, so they can learn of it only once it is
    // built; they need it before they are configured.
    conditions->SetController(*controller);
    controller->Start();
    // Nothing else here calls Tick, so the controller moves on only while the loop runs.
    ticker = ui.loop.AddTicker(engine::FramePhase::Components,
                               [this](const engine::FrameTime& time) { controller->Tick(time.deltaTime); });
    // The level test counts on these numbers: 3 levels and 60 s between two level_finish ads.
    remote.Update(R"({"interstitial_pass_levels": 3, "placements": {"level_finish": {"self_interval": 60}}})", false);
    auto system = std::make_shared<Screen::Testing::FakeSystemInfo>();
    system->internet = true;
    service = std::make_shared<AdsService>(AdsService::Services{
        std::make_shared<GameAdPopupsController>(ui.controller, system), std::make_shared<CountingVibration>(),
        controller, std::make_shared<AdsAnalytics>(controller, analytics, std::make_shared<LastModelAdapter>()),
        analytics, values, progress, remote.service, [] { return 50.0f; }});
  }

  // Initialises with one unit of each kind and gives the network 2 s to answer. An unfinished task
  // counts as a failure, and its result is not read.
  bool Start() {
    AdsControllerConfig config;
    config.adUnits.Interstitials = std::vector<Config::AdUnitSettingsPtr>{Unit("inter", "im", AdChannel::Main)};
    config.adUnits.RewardedAds = std::vector<Config::AdUnitSettingsPtr>{Unit("rew", "rm", AdChannel::Main)};
    config.adUnits.Banner = Unit("banner", "b", AdChannel::Main);
    config.bannerInitialPlacement = "gameplay_bottom";
    // Seconds the banner stays hidden in the first session; the banner test checks just before and
    // just after it.
    config.bannerFirstSessionLockDuration = 30;
    auto started = IAdsControllerExtensions::InitializeAsync(*controller, std::move(config));
    Run(2);
    return started.IsCompleted() && started.Result();
  }
  void Run(double seconds) { ui.loop.RunFor(seconds, 0.1); }
  // Runs until the show ends; "ok" or the failure's name.
  std::string Outcome(engine::Task<AdCallbackResult> show) {
    // At most 100 runs of 0.1 s, about 10 s of loop time, so a show that never ends gives
    // "pending" instead of hanging the test. A finished show costs no time.
    for (int i = 0; i < 100 && !show.IsCompleted(); ++i) Run(0.1);
    if (!show.IsCompleted()) return "pending";
    return show.Result().Success ? "ok" : std::string(EnumName(show.Result().Failure.Reason));
  }
  // Keeps only the popups that are showed, because the search may also find closed ones in the
  // scene.
  std::vector<Ui::AdsLoadingPopup*> Notices() const {
    std::vector<Ui::AdsLoadingPopup*> open;
    for (auto* popup : ui.scene.FindComponents<Ui::AdsLoadingPopup>())
      if (popup->IsShowed()) open.push_back(popup);
    return open;
  }
};

TEST(GameAdsScenario, TheFirstSessionKeepsTheBannerHiddenOnceTheServiceHasSetTheSession) {
  Game game;
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(game.analytics->session.Session(), 1);
  EXPECT_TRUE(game.network->Banners.IsShown("b"));  // the session is not known yet

  // Init passes the analytics session to the controller, and knowing it is session 1 hides a
  // banner that was already up.
  game.service->Init();
  EXPECT_EQ(game.controller->SessionValues().Session(), 1);
  EXPECT_FALSE(game.network->Banners.IsShown("b"));
  game.Run(29);
  EXPECT_FALSE(game.network->Banners.IsShown("b"));
  // That makes 30.5 s since Init, past the lock of 30; at 29 s it still held.
  game.Run(1.5);
  EXPECT_TRUE(game.network->Banners.IsShown("b"));
}

TEST(GameAdsScenario, LevelFinishWaitsForTheLevelsToPassAndForItsOwnInterval) {
  Game game;
  ASSERT_TRUE(game.Start());
  game.service->Init();
  game.progress->completed = 2;
  EXPECT_EQ(game.Outcome(game.service->ShowInterstitial("level_finish")), "Skipped");
  // A refused show leaves no stamp (-1 is none); otherwise the refusal itself would start the 60 s
  // interval.
  EXPECT_EQ(game.values->GetAdTime("level_finish"), -1);

  // Unlike writing `completed`, this raises the signal too. The count goes from 2 to 3 before
  // listeners hear of it, so the service passes 3 to the controller.
  game.progress->NotifyLevelCompleted(Gameplay::LevelCategory::Regular);
  EXPECT_EQ(game.controller->SessionValues().GameProgress(), 3);
  const double askedAt = game.ui.loop.Now(engine::Clock::Unscaled);
  EXPECT_EQ(game.Outcome(game.service->ShowInterstitial("level_finish")), "ok");
  // The time of the show's end, when its result came.
  EXPECT_DOUBLE_EQ(game.values->GetAdTime("level_finish"), game.ui.loop.Now(engine::Clock::Unscaled));
  // The ad runs for at least a second, so a stamp taken at the request would fail here.
  EXPECT_GE(game.values->GetAdTime("level_finish"), askedAt + 1);
  // Just one record: the skipped request earned nothing.
  ASSERT_EQ(game.analytics->revenues.size(), 1u);
  EXPECT_EQ(game.analytics->revenues[0].AdFormat, "interstitial");
  EXPECT_EQ(game.analytics->revenues[0].Placement, "level_finish");

  // 30 s after the ad is still within its interval of 60; the 31 s below bring it to at least 61,
  // and the next show is allowed.
  game.Run(30);
  EXPECT_EQ(game.Outcome(game.service->ShowInterstitial("level_finish")), "Skipped");
  game.Run(31);
  EXPECT_EQ(game.Outcome(game.service->ShowInterstitial("level_finish")), "ok");
  EXPECT_TRUE(game.Notices().empty());
}

TEST(GameAdsScenario, ARewardedVideoShowsItsInvisibleNoticeUntilTheAdEnds) {
  Game game;
  ASSERT_TRUE(game.Start());
  game.service->Init();
  auto show = game.service->ShowRewardedVideo("reward_multiply");
  // Taken before the loop runs again, so the notice must open within the call itself.
  const auto during = game.Notices();
  ASSERT_EQ(during.size(), 1u);
  EXPECT_TRUE(during[0]->TapToRevealRequired());
  EXPECT_EQ(game.Outcome(show), "ok");
  EXPECT_TRUE(game.Notices().empty());
  EXPECT_GE(game.values->GetAdTime("reward_multiply"), 0);

  // A request while the ad runs is busy; the second ends with the not-available notice.
  auto first = game.service->ShowRewardedVideo("reward_multiply");
  // Gives the first show time to get going before the second one asks.
  game.Run(0.2);
  EXPECT_EQ(game.Outcome(game.service->ShowRewardedVideo("shop_add_coins")), "Busy");
  game.Run(0.1);
  const auto notices = game.Notices();
  // Only one notice is open, and its buttons and text show that it is the refusal's, not the
  // waiting notice of the ad still running.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0]->IsButtonsShowed());
  EXPECT_EQ(notices[0]->descriptionText->GetText(),
            engine::LocalizationSettings::Shared().GetLocalizedString("general", "popup.ads.video_not_available"));
  // The refused request leaves the first show undisturbed.
  EXPECT_EQ(game.Outcome(first), "ok");
  ASSERT_FALSE(game.analytics->notShown.empty());
  EXPECT_EQ(game.analytics->notShown.back().Placement, "shop_add_coins");
  // Analytics gets "Unknown" here although the caller got "Busy", so the two reasons must not be
  // expected to match.
  EXPECT_EQ(game.analytics->notShown.back().Reason, "Unknown");
}

}  // namespace
}  // namespace BW::Ads
