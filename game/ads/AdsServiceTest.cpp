/*
 * Drives the real service, popup controller and time store against a recording ads controller and
 * fake analytics, progress, remote values and vibration. The tests raise the controller's signals
 * by hand and finish its shows with chosen results. They then read what the player would see on a
 * test UI scene, and what was recorded. Time is a manual clock, so the moment of a successful show
 * is an exact number.
 */
#include "ads/AdsService.h"

#include <gtest/gtest.h>

#include "ads/AdsAnalytics.h"
#include "ads/AdsValues.h"
#include "ads/FirstSessionPerformancePlugin.h"
#include "ads/GameAdPopupsController.h"
#include "ads/GameAdsTestSupport.h"
#include "screen/ScreenTestSupport.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/UiTestSupport.h"

namespace BW::Ads {
namespace {

using namespace Testing;

struct Fixture {
  ManualClock clock;
  Ui::Testing::UiScene ui;
  std::shared_ptr<Screen::Testing::FakeSystemInfo> system = std::make_shared<Screen::Testing::FakeSystemInfo>();
  // Both clocks of the controller are the same manual clock that AdsValues reads.
  std::shared_ptr<RecordingController> controller =
      std::make_shared<RecordingController>(AdsClocks{clock.Function(), clock.Function()});
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(ui.loop);
  std::shared_ptr<CountingVibration> vibration = std::make_shared<CountingVibration>();
  std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
  std::shared_ptr<AdsValues> values = std::make_shared<AdsValues>(clock.Function());
  FakeRemote remote;
  std::shared_ptr<AdsService> service;

  explicit Fixture(bool withTracker = false) {
    // Without a tracker Init logs an error and registers no plugin, which the tests that leave the
    // flag false accept.
    if (withTracker) analytics->tracker = Analytics::Testing::Backends{}.tracker;
    EXPECT_TRUE(Ui::Testing::LoadEnglishTexts());
    system->internet = true;
    // The popup controller is handed over without a copy in the fixture, so the service is its
    // only owner until a rewarded show takes a share. The test that drops the service relies on
    // this.
    service = std::make_shared<AdsService>(AdsService::Services{
        std::make_shared<GameAdPopupsController>(ui.controller, system), vibration, controller,
        std::make_shared<AdsAnalytics>(controller, analytics, std::make_shared<LastModelAdapter>()), analytics,
        values, progress, remote.service, [] { return 50.0f; }});
    // Init runs before the clock is moved to 42.5, so a recorded 42.5 can only come from a show
    // made by the test itself.
    service->Init();
    *clock.now = 42.5;
  }
  std::vector<Ui::AdsLoadingPopup*> Open() const {
    std::vector<Ui::AdsLoadingPopup*> open;
    for (auto* popup : ui.scene.FindComponents<Ui::AdsLoadingPopup>())
      if (popup->IsShowed()) open.push_back(popup);
    return open;
  }
  // The one notice on screen: its text and whether it is the error kind; "" when none is open.
  std::string Notice() {
    // Lets the UI advance one frame before the popups are inspected.
    ui.Frames(1);
    const auto open = Open();
    // More than one open popup yields "several", which equals no expected text. Each comparison
    // with Notice() therefore also checks that the old popup was replaced and not covered.
    if (open.size() != 1) return open.empty() ? "" : "several";
    return open[0]->descriptionText->GetText() + (open[0]->IsButtonsShowed() ? " [close]" : " [wait]");
  }
  static std::string English(const char* key) {
    return engine::LocalizationSettings::Shared().GetLocalizedString("general", key);
  }
  template <class T>
  static T Result(engine::Task<T>& task) {
    // Result() is read without waiting, so the show has to be finished before this helper is
    // called.
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
};

// Runs every result through the full path, from the request over the wait popup to the final
// notice.
TEST(AdsService, EachRewardedResultEndsWithItsNotice) {
  struct Case {
    const char* name;
    AdCallbackResult result;
    bool online;
    const char* key;  // nullptr: no notice left
  };
  // Connection state matters only for results that are neither success nor a dismissal or skip: no
  // fill and busy name the connection when offline and the missing video when online.
  const Case cases[] = {
      {"success", AdCallbackResult::Completed(), true, nullptr},
      {"dismissed", AdCallbackResult::Dismissed(), true, "popup.ads.watch_full_video"},
      {"skipped", AdCallbackResult::Skipped(), true, "popup.ads.watch_full_video"},
      {"no fill online", AdCallbackResult::Failed(AdFailureReason::NoFill), true, "popup.ads.video_not_available"},
      {"no fill offline", AdCallbackResult::Failed(AdFailureReason::NoFill), false, "popup.check_internet_connection"},
      {"busy", AdCallbackResult::Busy(), true, "popup.ads.video_not_available"},
      {"busy offline", AdCallbackResult::Busy(), false, "popup.check_internet_connection"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.system->internet = c.online;
    // Holds the show open so that the loading signal can arrive while the request is pending, as
    // the wait popup needs.
    f.controller->holdShows = true;
    auto task = f.service->ShowRewardedVideo("reward_multiply");
    // The recording controller is given this signal by hand; it opens the wait popup that the
    // final notice must replace.
    f.controller->RewardLoadingAction.Raise(true);
    ASSERT_EQ(f.controller->held.size(), 1u);
    f.controller->Finish(c.result);
    EXPECT_EQ(Fixture::Result(task), c.result) << c.name;
    EXPECT_EQ(f.Notice(), c.key ? Fixture::English(c.key) + " [close]" : "") << c.name;
    // Only success writes the time. For the other rows the lookup finds no entry and returns -1.
    EXPECT_EQ(f.values->GetAdTime("reward_multiply"), c.result.Success ? 42.5 : -1) << c.name;
    // Exactly one request was made, with the service's 10 second load limit.
    EXPECT_EQ(f.controller->rewardedTimeouts, std::vector<float>{10}) << c.name;
  }
}

TEST(AdsService, TheWaitNoticeTurnsTapToRevealJustBeforeTheAd) {
  Fixture f;
  f.controller->holdShows = true;
  auto task = f.service->ShowRewardedVideo("shop_add_coins");
  f.controller->RewardLoadingAction.Raise(true);
  const std::string waiting = Fixture::English("popup.ads.video_coming_soon") + " [wait]";
  EXPECT_EQ(f.Notice(), waiting);
  Ui::AdsLoadingPopup* loading = f.Open()[0];
  EXPECT_FALSE(loading->TapToRevealRequired());
  // The end of loading must leave the popup open, since the ad has not yet covered the screen.
  f.controller->RewardLoadingAction.Raise(false);
  EXPECT_EQ(f.Notice(), waiting);

  f.controller->RewardedWillShow.Raise("shop_add_coins");
  // The text and the missing buttons are the same for both kinds of wait popup, so the pointer and
  // the tap-to-reveal flag below are what tell them apart.
  EXPECT_EQ(f.Notice(), waiting);
  Ui::AdsLoadingPopup* reveal = f.Open()[0];
  EXPECT_NE(reveal, loading);
  EXPECT_TRUE(reveal->TapToRevealRequired());
  // Counted once here: the loading signals do not stop vibration, only RewardedWillShow does.
  EXPECT_EQ(f.vibration->stops, 1);

  f.controller->Finish(AdCallbackResult::Completed());
  EXPECT_TRUE(Fixture::Result(task).Success);
  EXPECT_EQ(f.Notice(), "");
}

TEST(AdsService, AnInterstitialRecordsItsTimeOnlyWhenShownAndNeverShowsANotice) {
  Fixture f;
  // With holdShows left unset the controller answers from showResult, so the task is already
  // complete when Result reads it.
  f.controller->showResult = AdCallbackResult::Failed(AdFailureReason::NotReady);
  auto failed = f.service->ShowInterstitial("level_finish");
  EXPECT_FALSE(Fixture::Result(failed).Success);
  EXPECT_EQ(f.values->GetAdTime("level_finish"), -1);

  f.controller->showResult = AdCallbackResult::Completed();
  auto shown = f.service->ShowInterstitial("level_finish");
  EXPECT_TRUE(Fixture::Result(shown).Success);
  EXPECT_EQ(f.values->GetAdTime("level_finish"), 42.5);
  // Times are kept per placement: the success at "level_finish" leaves "restart_use" without one.
  EXPECT_EQ(f.values->GetAdTime("restart_use"), -1);
  EXPECT_EQ(f.Notice(), "");

  f.controller->InterstitialWillShow.Raise("level_finish");
  EXPECT_EQ(f.vibration->stops, 1);
}

// Covers the locals that the show coroutines keep: both shows are pending when the service is
// destroyed.
TEST(AdsService, AShowEndingAfterTheGameSceneHasGoneStillCountsAndTellsThePlayer) {
  Fixture f;
  f.controller->holdShows = true;
  auto rewarded = f.service->ShowRewardedVideo("add_keys");
  auto interstitial = f.service->ShowInterstitial("restart_use");
  // From here the popup controller lives only through the share held by the pending rewarded show.
  f.service.reset();
  // Held shows finish in the order they were requested, so the dismissal goes to the rewarded show
  // and the success to the interstitial.
  f.controller->Finish(AdCallbackResult::Dismissed());
  f.controller->Finish(AdCallbackResult::Completed());
  EXPECT_TRUE(rewarded.IsCompleted());
  EXPECT_EQ(f.Notice(), Fixture::English("popup.ads.watch_full_video") + " [close]");
  EXPECT_TRUE(Fixture::Result(interstitial).Success);
  // The fixture holds the same AdsValues object, so a time written after the service has gone is
  // still visible.
  EXPECT_EQ(f.values->GetAdTime("restart_use"), 42.5);
}

TEST(AdsService, KeepsTheControllerInStepWithTheSessionProgressAndRemoteValues) {
  // The tracker is needed here, since the first-session plugin is registered only when one exists.
  Fixture f(true);
  EXPECT_EQ(f.controller->SessionValues().Session(), f.analytics->session.Session());
  ASSERT_EQ(f.controller->plugins.size(), 1u);
  // The cast confirms that the aliased pointer handed to the controller leads to the plugin and
  // not to its holder.
  EXPECT_NE(std::dynamic_pointer_cast<PerformanceTracking::FirstSessionPerformancePlugin>(f.controller->plugins[0]), nullptr);
  f.analytics->NewSession();
  EXPECT_EQ(f.controller->SessionValues().Session(), 2);

  // The six levels set here and the one completed next make the expected 7.
  f.progress->completed = 6;
  f.progress->NotifyLevelCompleted(Gameplay::LevelCategory::Regular);
  EXPECT_EQ(f.controller->gameProgress, std::vector<std::int32_t>{7});
  EXPECT_EQ(f.controller->SessionValues().GameProgress(), 7);

  // Init alone pushes no retry settings.
  EXPECT_TRUE(f.controller->autoRetry.empty());
  f.remote.Set("ads_loading_auto_retry", "true");
  f.remote.Set("ads_loading_min_delay", "3");
  f.remote.Set("ads_loading_max_delay", "40");
  // The three keys above reach the controller together, on this one update.
  f.remote.Update("{}");
  f.remote.Set("ads_loading_auto_retry", "false");
  f.remote.Update("{}");
  EXPECT_EQ(f.controller->autoRetry, (std::vector<bool>{true, false}));
  // Delays are sent again with each update, even unchanged, so two updates leave two equal pairs.
  EXPECT_EQ(f.controller->retryDelay, (std::vector<std::pair<float, float>>{{3, 40}, {3, 40}}));

  // Compares addresses: the service hands out the controller's own switch, so a change made
  // through either is the same change.
  EXPECT_EQ(&f.service->BannerVisibility(), &f.controller->IsBannerEnabled());
  EXPECT_EQ(f.service->GetBannerHeight(), 50);
}

}  // namespace
}  // namespace BW::Ads
