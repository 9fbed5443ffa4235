/*
 * Drives the boot state on a bench of recording doubles and judges it by the shared call log, by
 * what the doubles kept and by the machine's active state. The doubles are set up before Launch,
 * because the boot runs inside that call as far as its waits allow; Step then moves the clock or
 * drains the main queue for whatever it is still waiting on. The last test skips Launch: it binds
 * a smaller container by hand, uses the engine-backed platform and lets the boot scene start the
 * machine.
 */
#include "boot/BootState.h"

#include <gtest/gtest.h>

#include "boot/BootTestSupport.h"
#include "boot/EngineBootPlatform.h"
#include "engine/ui/CanvasGroup.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Boot {
namespace {

using Testing::BootBench;
using Testing::RecordingPlatform;

// No Step is called here: with their defaults the doubles answer at once, so the whole boot has to
// finish inside Launch.
TEST(BootStateTest, RunsTheSixteenStepsInOrderAndEntersTheSceneLoading) {
  BootBench bench;
  bench.platform->launchUrl = "slidepaint://menu?token=1";
  bench.Launch();

  // The whole log is compared, so an extra, missing or swapped call fails, not just a wrong one.
  // Some arguments come from the bench: retention day 2 is the ad SDK double's fixed answer, and
  // 1.5 and 6 are its remote delay values. Changing those in the bench means changing them here.
  const std::vector<std::string> expected = {
      "Splash.Show",
      "OnDeepLink", "ServiceMenu.Handle(slidepaint://menu?token=1)",             // 1
      "SetMultiTouchEnabled(false)",                                             // 2
      "SetVSyncCount(0)", "SetTargetFrameRate(60)",                              // 3
      "SetTweensCapacity(1500, 50)",                                             // 4
      "AdSdk.SetVerboseLogging(false)",                                          // 5
      "Adjust.Initialize",                                                       // 6
      "Adjust.GetAdjustId", "AdSdk.SetUserId(adj-1)",                            // 7
      "LoadDefaultStringTable",                                                  // 8
      "Ads.SetHasUserConsent(true)", "Ads.SetDoNotSell(false)", "Ads.SetIsAgeRestrictedUser(false)",
      "Analytics.SetConsent(true)",                                              // 9
      "Analytics.Initialize",                                                    // 10
      "RequestAdvertisingId",                                                    // 11
      "Firebase.CheckDependencies",                                              // 12
      "Remote.Initialize",                                                       // 13
      "AdSdk.UpdateRetentionDay", "Ads.SetRetentionDay(2)", "Ads.SetGameProgress(0)",
      "Ads.InitializeAsync(gameplay_bottom)", "Ads.OverrideAutoRetry(true)", "Ads.OverrideRetryDelay(1.5, 6)",  // 14
      "Adjust.GetAdjustId", "UserProperty(adjust_id=adj-1) during boot",         // 15
  };
  EXPECT_EQ(bench.log.calls, expected);
  EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::LoadLevelState>()));  // 16
  // Entering the next state is not enough: a flow that faulted or was still waiting would fail
  // here.
  EXPECT_TRUE(bench.Boot().Flow().IsCompletedSuccessfully());
  EXPECT_EQ(bench.feedback->raised, std::vector<Screen::FeedbackType>{Screen::FeedbackType::AppStart});
  // This is the platform double's default id, handed over inside the RequestAdvertisingId call
  // itself.
  EXPECT_EQ(bench.systemInfo->Idfa(), "idfa-1");

  // The ads double keeps the config it was initialised with. The values checked match the bench's
  // remote settings, back-to-back loading "true" and a minimum progress of "4".
  const Ads::AdsControllerConfig& config = *bench.ads->initializedWith;
  EXPECT_TRUE(config.enableBackToBackLoading);
  for (const auto& unit : config.adUnits.Interstitials.value()) EXPECT_EQ(unit->ProgressToLoad.Min(), 4);
}

// Without a saved id GetAdjustId returns a task that stays open until Answer, so Launch comes back
// with the boot held at step 7.
TEST(BootStateTest, ALateAdjustIdHoldsTheBootForThreeSecondsAndIsStillSetWhenItArrives) {
  BootBench bench;
  bench.adjust->savedId.reset();
  bench.Launch();

  bench.Step(5, 0.5);  // 2.5 s
  EXPECT_FALSE(bench.log.Has("LoadDefaultStringTable"));
  bench.Step(1, 0.5);  // 3 s
  EXPECT_TRUE(bench.log.Has("LoadDefaultStringTable"));
  EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::LoadLevelState>()));
  // The boot went on without an id, so the ad SDK must not have been given a substitute.
  EXPECT_TRUE(bench.adSdk->userId.empty());

  bench.Step(4, 0.5);  // 5 s
  // Both checks follow with no Step between, so the answer has to reach the ad SDK and the user
  // property within this call.
  bench.adjust->Answer("adj-late");
  EXPECT_EQ(bench.adSdk->userId, "adj-late");
  EXPECT_TRUE(bench.log.Has("UserProperty(adjust_id=adj-late) after boot"));
}

// Remote.Initialize is logged as the fetch wait begins and AdSdk.UpdateRetentionDay once it is
// over. With 3 s each, the marks fall at 60 and 120 frames of 0.05 s; if the two waits overlapped,
// the second mark would already be there at 3 s.
TEST(BootStateTest, TheAdjustIdAndTheRemoteFetchWaitsAddUpAndNothingAfterThemStartsEarly) {
  BootBench bench;
  bench.adjust->savedId.reset();
  bench.remote->fetchWaitSeconds = 3.0;
  bench.Launch();

  bench.Step(59, 0.05);  // 2.95 s
  EXPECT_FALSE(bench.log.Has("Remote.Initialize"));
  bench.Step(1, 0.05);
  EXPECT_TRUE(bench.log.Has("Remote.Initialize"));
  bench.Step(59, 0.05);  // 5.95 s
  EXPECT_FALSE(bench.log.Has("AdSdk.UpdateRetentionDay"));
  bench.Step(1, 0.05);
  EXPECT_TRUE(bench.log.Has("AdSdk.UpdateRetentionDay"));
  EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::LoadLevelState>()));
}

TEST(BootStateTest, TheAdvertisingIdFromAWorkerThreadIsStoredAndTheBootGoesOnOnTheMainThread) {
  BootBench bench;
  bench.platform->advertisingAnswer = RecordingPlatform::AdvertisingAnswer::Later;
  bench.Launch();
  // Joining at once means the answer has been given before the next check, so the step still
  // missing there shows the boot waiting for a frame, not a thread that has yet to run.
  std::thread([&bench] { bench.platform->pendingAdvertising("idfa-w"); }).join();
  EXPECT_FALSE(bench.log.Has("Firebase.CheckDependencies"));  // the answer waits for the main queue

  bench.Step();
  EXPECT_EQ(bench.systemInfo->Idfa(), "idfa-w");
  // The checker notes the thread it was called on; it must be the one that steps the loop, not the
  // worker that gave the id.
  EXPECT_EQ(bench.dependencies->calledOn, std::this_thread::get_id());
  EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::LoadLevelState>()));
}

TEST(BootStateTest, EveryDeepLinkIsHandedToTheServiceMenuForTheWholeRun) {
  struct Case {
    std::string launchUrl;
    std::vector<std::string> handledAtBoot;
  };
  for (const Case& c : {Case{"", {}}, Case{"slidepaint://open", {"slidepaint://open"}}}) {
    BootBench bench;
    bench.platform->launchUrl = c.launchUrl;
    bench.Launch();
    // The full list is compared, so a launch link handed over twice would fail too.
    EXPECT_EQ(bench.serviceMenu->handled, c.handledAtBoot) << c.launchUrl;

    // The boot state was already left during Launch, so the link below arrives after it and shows
    // that the subscription outlives the boot's own flow.
    bench.Step(3);
    bench.platform->links("slidepaint://later");
    EXPECT_EQ(bench.serviceMenu->handled.back(), "slidepaint://later") << c.launchUrl;
  }
}

TEST(BootStateTest, TargetFrameRateFollowsTheDisplay) {
  struct Case {
    RefreshRate rate;
    int fps;
  };
  // Rates are numerator over denominator. 60000/1001 is about 59.94 and must give 59, so the
  // fraction is cut, not rounded. 60, 90 and 91 pass through unchanged, while 120 and 144 come
  // down to 60. 0/0 has no quotient and must give 60 as well.
  const Case cases[] = {{{60, 1}, 60}, {{90, 1}, 90}, {{60000, 1001}, 59}, {{91, 1}, 91},
                        {{120, 1}, 60}, {{144, 1}, 60}, {{0, 0}, 60}};
  for (const Case& c : cases) {
    BootBench bench;
    bench.platform->refreshRate = c.rate;
    bench.Launch();
    EXPECT_TRUE(bench.log.Has(fmt::format("SetTargetFrameRate({})", c.fps))) << c.rate.numerator << "/" << c.rate.denominator;
  }
}

TEST(BootStateTest, VerboseAdLoggingFollowsTheSavedSwitchOrKeepsTheSdksOwn) {
  struct Case {
    std::optional<bool> saved;
    bool sdkDefault;
    bool expected;
  };
  // A saved value wins over the SDK's own in both directions; with nothing saved the SDK's value
  // has to survive, whether true or false.
  for (const Case& c : {Case{true, false, true}, Case{false, true, false}, Case{std::nullopt, true, true},
                        Case{std::nullopt, false, false}}) {
    BootBench bench;
    bench.adSdk->verbose = c.sdkDefault;
    // Saved only when the case has a value, because a stored false and a missing key must behave
    // differently: false turns an SDK default of true off, a missing key leaves it on.
    if (c.saved) bench.saves->Save(Core::SaveKeys::MAX_SDK_VERBOSE_LOGGING, *c.saved);
    bench.Launch();
    EXPECT_EQ(bench.adSdk->verbose, c.expected);
  }
}

TEST(BootStateTest, AStepThatThrowsIsLoggedAndTheBootStillReachesTheGameScene) {
  // The failures take two forms: Remote.Initialize is a coroutine and hands back a faulted task,
  // while the others throw straight out of the call. The boot has to absorb both.
  for (const std::string broken : {"Adjust.Initialize", "Analytics.Initialize", "Remote.Initialize", "Firebase.CheckDependencies",
                                   "LoadDefaultStringTable", "Splash.Show"}) {
    Utilities::ScopedLogRecording logs;
    BootBench bench;
    bench.log.throwAt = {broken};
    bench.Launch();
    EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::LoadLevelState>())) << broken;
    // Ads start after every step broken here, so this call shows that the later steps still ran.
    EXPECT_TRUE(bench.log.Has("Ads.InitializeAsync(gameplay_bottom)")) << broken;
    // The text searched for is the message CallLog throws, for example "Adjust.Initialize broke",
    // so an unrelated error does not count.
    const bool logged = std::any_of(logs.Lines().begin(), logs.Lines().end(), [&](const auto& line) {
      return line.level == Utilities::LogLevel::Error && line.message.find(broken + " broke") != std::string::npos;
    });
    EXPECT_TRUE(logged) << broken;
  }
}

TEST(BootStateTest, TheGameSceneActivatesAfterTheBootAndTheSplashFadesOutWhenItHides) {
  BootBench bench;
  // With the recording splash left out, the container resolves the controller that InstallBoot
  // provides, and the real overlay is shown.
  bench.Launch({.recordSplash = false});
  auto& splash = *bench.container->Resolve<ISplashScreenController>();
  bench.Step(30);
  // Exactly one start, with the machine already in the game loop; a scene that started too early
  // would have recorded "other".
  ASSERT_EQ(bench.gameplayStarts, std::vector<std::string>{"GameLoopState"});
  splash.Hide();
  // Thirty frames are half a second, which has to cover the fade and the removal of the overlay.
  bench.Step(30);
  // The splash template has a CanvasGroup on its root, so finding none below the overlay root
  // means the splash is gone.
  EXPECT_EQ(bench.overlayRoot->GetComponentInChildren<engine::CanvasGroup>(true), nullptr);
}

// The app's wiring: the engine's objects behind the platform, the boot scene, and null objects for
// everything not built yet.
TEST(BootStateTest, TheBootSceneStartsTheBootOnTheEngineAndTheNullObjectsLetItThrough) {
  Utilities::ScopedLogRecording logs;
  BootBench bench;
  engine::DeepLinks links;
  engine::Input input;
  engine::AppLifecycle lifecycle;
  links.SetLaunchUrl("slidepaint://hello");
  auto& c = *bench.container;
  // These are the first six bindings of the bench's Install. The service menu, Adjust, ad SDK, ads
  // controller, user properties, splash and dependency checker stay unbound, so the container must
  // do without the doubles for them.
  c.Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(bench.saves));
  c.Bind<Core::ISystemInfo>().FromInstance(std::static_pointer_cast<Core::ISystemInfo>(bench.systemInfo));
  c.Bind<Gameplay::IUserProgressService>().FromInstance(std::static_pointer_cast<Gameplay::IUserProgressService>(
      std::make_shared<Gameplay::UserProgressService>(std::make_shared<Gameplay::ProgressStorage>(bench.saves))));
  c.Bind<Screen::IFeedbackService>().FromInstance(std::static_pointer_cast<Screen::IFeedbackService>(bench.feedback));
  c.Bind<Remote::IRemoteConfigService>().FromInstance(std::static_pointer_cast<Remote::IRemoteConfigService>(bench.remote));
  c.Bind<Analytics::IAnalyticsService>().FromInstance(std::static_pointer_cast<Analytics::IAnalyticsService>(bench.analytics));
  bench.saves->Save(Core::SaveKeys::TERMS_ACCEPTED_KEY, true);
  // The desktop bridge answers from a thread of its own, in real time; the stepped clock cannot wait
  // for it, so the id comes at once here (the worker-thread answer has its own test above).
  auto platform = std::make_shared<EngineBootPlatform>(links, input, lifecycle, bench.tweens, nullptr,
                                                       [](auto answered) { answered(std::string("idfa-e")); });
  InstallBoot(c, {platform, &bench.scenes, nullptr, bench.overlayRoot, bench.store, Testing::OutsideConsentRegion()});
  c.Initialize();
  bench.scenes.Register("Boot", BuildBootScene);
  bench.scenes.LoadScene("Boot");
  EXPECT_EQ(bench.StateMachine().ActiveState(), nullptr);  // the BootStrap starts it with the scene
  // Stops as soon as the game loop is reached and gives up after 120 frames, 2 s, so a boot that
  // hangs fails the check below instead of looping forever.
  for (int frame = 0; frame < 120 && !bench.IsIn(bench.StateMachine().GetState<BootBench::GameLoopState>()); ++frame)
    bench.Step();

  EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::GameLoopState>()));
  EXPECT_FALSE(input.MultiTouchEnabled());
  links.Deliver("slidepaint://later");
  // The lines are compared whole, so the wording of these messages is part of what is tested.
  for (const char* expected : {"IServiceMenu is not built yet", "Deep link ignored: slidepaint://hello",
                               "Deep link ignored: slidepaint://later", "Can't override auto retry before init.",
                               "Can't override retry delay before init."}) {
    EXPECT_TRUE(std::any_of(logs.Lines().begin(), logs.Lines().end(), [&](const auto& line) { return line.message == expected; }))
        << expected;
  }
  EXPECT_EQ(c.Resolve<sdk::crash::LocalCrashReporter>()->View().userId, "test");
  EXPECT_EQ(bench.systemInfo->Idfa(), "idfa-e");
}

}  // namespace
}  // namespace BW::Boot
