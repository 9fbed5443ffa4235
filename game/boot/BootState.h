#pragma once
// The first state: shows the splash and runs the whole start-up as one flow on the main thread,
// in a fixed order, then enters the scene loading with "Gameplay". Each step absorbs its own
// failures; one that throws anyway is logged with its name and the flow goes on, so the game
// always reaches its scene and the splash is always hidden.

#include <functional>
#include <memory>
#include <string>

#include "ads/IAdSdk.h"
#include "ads/IAdsController.h"
#include "analytics/IAdjustService.h"
#include "analytics/IAnalyticsService.h"
#include "boot/AdsConfigSettings.h"
#include "boot/FirebaseService.h"
#include "boot/GameStates.h"
#include "boot/IBootPlatform.h"
#include "boot/ISplashScreenController.h"
#include "boot/PrivacyController.h"
#include "core/ISaveService.h"
#include "core/ISystemInfo.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "gameplay/IUserProgressService.h"
#include "remote/IRemoteConfigService.h"
#include "screen/feedback/IFeedbackService.h"
#include "servicemenu/IServiceMenu.h"

namespace BW::Infrastructure::StateMachine {
class GameStateMachine;
}

namespace BW::Infrastructure::StateMachine::GameStates {

class BootState final : public IState {
 public:
  static constexpr double kAdjustIdWaitSeconds = 3.0;
  static constexpr std::size_t kTweensCapacity = 1500;
  static constexpr std::size_t kSequencesCapacity = 50;

  BootState(std::shared_ptr<GameStateMachine> stateMachine, std::shared_ptr<Boot::ISplashScreenController> splash,
            std::shared_ptr<ServiceMenu::IServiceMenu> serviceMenu, std::shared_ptr<Screen::IFeedbackService> feedback,
            std::shared_ptr<Remote::IRemoteConfigService> remoteConfig, std::shared_ptr<Core::ISaveService> saveService,
            std::shared_ptr<Boot::PrivacyController> privacy, std::shared_ptr<Boot::FirebaseService> firebase,
            std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<Analytics::IAnalyticsService> analytics,
            std::shared_ptr<Analytics::IAdjustService> adjust, std::shared_ptr<Ads::IAdsController> adsController,
            std::shared_ptr<Boot::AdsConfigSettings> adsConfig, std::shared_ptr<Gameplay::IUserProgressService> progress,
            std::shared_ptr<Boot::IBootPlatform> platform, std::shared_ptr<Ads::IAdSdk> adSdk);

  // Shows the splash, plays the start feedback and starts the flow; returns at once.
  void Enter() override;
  // The deep-link subscription stays for the whole run.
  void Exit() override {}

  // The start-up flow, once Enter has started it.
  const engine::Task<>& Flow() const { return flow_; }

  // 60 above 91 Hz, else the rate truncated.
  static int TargetFrameRateFor(Boot::RefreshRate rate);

 private:
  engine::Task<> WaitForServiceInitialization();
  // One step; a failure that escapes it is logged and the flow goes on.
  static void RunStep(const char* name, const std::function<void()>& step);
  static engine::Task<> AwaitStep(const char* name, std::function<engine::Task<>()> step);

  void ConfigureServiceMenu();
  void OnDeepLinkActivated(const std::string& url);
  void ConfigureTouch();
  void ConfigureFrameRate();
  void SetAdSdkVerboseLogging();
  engine::Task<> SetAdSdkUserId();
  engine::Task<> SetAdSdkUserIdFromAdjust();
  engine::Task<> LoadLocalization();
  engine::Task<> ShowPrivacyPopups();
  engine::Task<> RequestIdfa();
  engine::Task<> InitializeAds();
  engine::Task<> SetFirebaseAdjustId();
  void ProceedToTheNextState();

  // Not owned: the machine owns this state.
  GameStateMachine* stateMachine_;
  std::shared_ptr<Boot::ISplashScreenController> splash_;
  std::shared_ptr<ServiceMenu::IServiceMenu> serviceMenu_;
  std::shared_ptr<Screen::IFeedbackService> feedback_;
  std::shared_ptr<Remote::IRemoteConfigService> remoteConfig_;
  std::shared_ptr<Core::ISaveService> saveService_;
  std::shared_ptr<Boot::PrivacyController> privacy_;
  std::shared_ptr<Boot::FirebaseService> firebase_;
  std::shared_ptr<Core::ISystemInfo> systemInfo_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  std::shared_ptr<Analytics::IAdjustService> adjust_;
  std::shared_ptr<Ads::IAdsController> adsController_;
  std::shared_ptr<Boot::AdsConfigSettings> adsConfig_;
  std::shared_ptr<Gameplay::IUserProgressService> progress_;
  std::shared_ptr<Boot::IBootPlatform> platform_;
  std::shared_ptr<Ads::IAdSdk> adSdk_;
  engine::ScopedConnection deepLinks_;
  engine::Task<> flow_;
};

}  // namespace BW::Infrastructure::StateMachine::GameStates
