#include "GameRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analytics/BasicEventTracker.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/DeepLinks.h"
#include "engine/app/UrlRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/testing/ContainerRows.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"

namespace {

// The game booted in-process as the program boots it, on a stepped loop.
struct BootedGame {
  BootedGame() {
    app::GamePlatform platform;
    platform.input = &input;
    platform.loop = &loop;
    platform.assets = BW_ASSETS_DIR;
    root = std::make_unique<app::GameRoot>(std::move(platform));
    root->Boot({&scenes, &links, &input, &lifecycle, &tweens, &urls, std::nullopt});
  }

  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::SceneLoader scenes{loop};
  engine::Input input;
  engine::AppLifecycle lifecycle;
  engine::DeepLinks links;
  engine::UrlRegistry urls;
  std::unique_ptr<app::GameRoot> root;
};

// The project container, row by row in its installer's order, as the program's boot leaves it:
// eager ones made first in binding order, then the state machine's states made by its Initialize.
TEST(GameRootBoot, TheProjectContainersBindingsAreMadeAndInitialisedInTheirOrder) {
  using enum engine::testing::Made;
  const engine::testing::BindingRow rows[] = {
      // The system and the service menu (not built: its handler logs and ignores links).
      {"BW::Core::AppDirectories", Eager}, {"BW::Core::SystemInfo", Lazy},
      {"BW::ServiceMenu::ServiceMenuActions", Lazy}, {"BW::ServiceMenu::ServiceMenuInitializer", Initialised},
      {"BW::ServiceMenu::NullServiceMenu", Eager},
      // The state machine, after the engine objects its states drive.
      {"BW::Boot::IBootPlatform", Instance}, {"engine::SceneLoader", Instance}, {"engine::UrlRegistry", Instance},
      {"BW::Infrastructure::StateMachine::GameStatesFactory", Eager},
      {"BW::Infrastructure::StateMachine::GameStateMachine", EagerInitialised},
      // The game data.
      {"BW::Core::PlayerPreferences", Eager}, {"BW::Core::PrefsSaveService", Eager},
      {"BW::Gameplay::ProgressStorage", Eager}, {"BW::Gameplay::UserProgressService", Eager},
      // Firebase and privacy, after the crash reporter's, consent's and tracking's stand-ins.
      {"sdk::crash::LocalDependencyChecker", Lazy}, {"sdk::crash::LocalCrashReporter", Lazy},
      {"BW::Boot::FirebaseService", Lazy}, {"BW::Boot::BootPopupLayer", Instance},
      {"sdk::consent::LocalConsentPlatform", Lazy}, {"sdk::tracking::DesktopTrackingAuthorization", Lazy},
      {"BW::Boot::PrivacyController", Lazy}, {"BW::Boot::LegalDocuments", Instance},
      // Analytics: one stack made at first use, its services, and the boot's views of them.
      {"BW::Analytics::AnalyticsStack", Lazy}, {"BW::Analytics::BasicEventTracker", Lazy},
      {"BW::Analytics::AnalyticsService", Lazy}, {"BW::Analytics::AdjustService", Lazy},
      {"BW::Analytics::AnalyticsSession", Lazy}, {"BW::Analytics::FirebaseService", Lazy},
      {"sdk::analytics::EventLog", Lazy}, {"sdk::analytics::CrashlyticsSdk", Lazy},
      {"app::AdjustServiceAdapter", Lazy}, {"app::SdkUserProperties", Lazy}, {"app::TrackerEvents", Lazy},
      // Ads: the simulated networks and the ad SDK over them, then the session values, the
      // controller and its settings.
      {"sdk::mediation::SimMediationSdk", Instance}, {"sdk::prebid::SimPrebidSdk", Instance},
      {"BW::Ads::IAdSdk", Instance}, {"BW::Ads::AdsValues", Lazy}, {"BW::Ads::IAdsController", Lazy},
      {"BW::Boot::AdsConfigSettings", Instance},
      // Feedback: haptics, sounds, feedback.
      {"engine::IRandom", Instance}, {"BW::Screen::FeedbackLibrary", Instance},
      {"BW::Screen::VibrationService", Eager}, {"BW::Screen::SoundService", Eager},
      {"BW::Screen::FeedbackService", Eager},
      // Remote values, signals, the splash, the time source, the A/B tests.
      {"sdk::remoteconfig::RemoteConfig", Lazy}, {"BW::Remote::RemoteConfigService", Lazy},
      {"engine::SignalBus", Lazy}, {"BW::Boot::SplashScreenController", Eager},
      {"BW::Utilities::ITimeSource", Lazy}, {"BW::Boot::BootSettings", Instance}, {"BW::Boot::BootAbTests", Lazy}};
  BootedGame g;
  engine::Container& p = g.root->Project();
  const auto eager = engine::testing::ExpectBindingRows(p, rows);
  // Nothing is made while the bindings are made: the eager ones come first, in binding order, with
  // the dependencies they need on their way.
  std::vector<std::string> eagerMade;
  for (const auto& made : p.Made())
    if (std::find(eager.begin(), eager.end(), made) != eager.end()) eagerMade.push_back(made);
  EXPECT_EQ(eagerMade, eager);
  ASSERT_FALSE(p.Made().empty());
  EXPECT_EQ(p.Made().front(), "BW::Core::AppDirectories");
  // The event tracker answers as itself and as both its interfaces.
  const auto tracker = p.Resolve<BW::Analytics::BasicEventTracker>();
  EXPECT_EQ(p.Resolve<BW::Analytics::IAnalyticsTracker>().get(), static_cast<BW::Analytics::IAnalyticsTracker*>(tracker.get()));
  EXPECT_EQ(p.Resolve<BW::Analytics::IAnalyticsEventBaseTracker>().get(),
            static_cast<BW::Analytics::IAnalyticsEventBaseTracker*>(tracker.get()));
}

}  // namespace
