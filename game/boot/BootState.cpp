/*
 * Runs the start-up as a chain of named steps, each wrapped so that an exception is logged and the
 * next step still runs. RunStep wraps plain calls and AwaitStep wraps tasks, which the flow awaits
 * one after another. Later steps rely on earlier ones: the consent answer reaches analytics before
 * analytics is initialised, and the ads settings are read from the remote config after its own
 * step. The last step hands over to the state machine, so the wrapped steps before it decide how
 * long the splash phase lasts.
 */
#include "boot/BootState.h"

#include <fmt/format.h>

#include "boot/GameStateMachine.h"
#include "boot/LoadLevelState.h"
#include "core/SaveKeys.h"
#include "engine/app/AppLifecycle.h"
#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"

namespace BW::Infrastructure::StateMachine::GameStates {

using Utilities::DevLog;

namespace {

void LogStepFailure(const char* name, const std::exception_ptr& error) {
  DevLog::Error(fmt::format("Boot step {0} failed, the boot goes on: {1}", name, Utilities::ExceptionText(error)));
}

}  // namespace

// The machine is stored as a raw pointer because it owns this state; a shared pointer here would
// form a cycle that keeps both alive.
BootState::BootState(std::shared_ptr<GameStateMachine> stateMachine, std::shared_ptr<Boot::ISplashScreenController> splash,
                     std::shared_ptr<ServiceMenu::IServiceMenu> serviceMenu, std::shared_ptr<Screen::IFeedbackService> feedback,
                     std::shared_ptr<Remote::IRemoteConfigService> remoteConfig, std::shared_ptr<Core::ISaveService> saveService,
                     std::shared_ptr<Boot::PrivacyController> privacy, std::shared_ptr<Boot::FirebaseService> firebase,
                     std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<Analytics::IAnalyticsService> analytics,
                     std::shared_ptr<Analytics::IAdjustService> adjust, std::shared_ptr<Ads::IAdsController> adsController,
                     std::shared_ptr<Boot::AdsConfigSettings> adsConfig, std::shared_ptr<Gameplay::IUserProgressService> progress,
                     std::shared_ptr<Boot::IBootPlatform> platform, std::shared_ptr<Ads::IAdSdk> adSdk)
    : stateMachine_(stateMachine.get()),
      splash_(std::move(splash)),
      serviceMenu_(std::move(serviceMenu)),
      feedback_(std::move(feedback)),
      remoteConfig_(std::move(remoteConfig)),
      saveService_(std::move(saveService)),
      privacy_(std::move(privacy)),
      firebase_(std::move(firebase)),
      systemInfo_(std::move(systemInfo)),
      analytics_(std::move(analytics)),
      adjust_(std::move(adjust)),
      adsController_(std::move(adsController)),
      adsConfig_(std::move(adsConfig)),
      progress_(std::move(progress)),
      platform_(std::move(platform)),
      adSdk_(std::move(adSdk)) {}

void BootState::Enter() {
  RunStep("ShowSplash", [this] { splash_->Show(); });
  RunStep("AppStartFeedback", [this] { feedback_->Feedback(Screen::FeedbackType::AppStart); });
  // Kept in a member so that Flow() can expose it, while Forget lets Enter return without awaiting
  // it.
  flow_ = WaitForServiceInitialization();
  flow_.Forget();
}

void BootState::RunStep(const char* name, const std::function<void()>& step) {
  try {
    // Catches only what is thrown before the step returns; a task started and forgotten inside it
    // reports nothing here.
    step();
  } catch (...) {
    LogStepFailure(name, std::current_exception());
  }
}

// The step is taken by value so that its closure lives in the coroutine frame across the await.
// Both the call that creates the task and the await sit inside the try, so a failure in either is
// caught, and the caller's own await ends normally.
engine::Task<> BootState::AwaitStep(const char* name, std::function<engine::Task<>()> step) {
  std::exception_ptr error;
  try {
    auto task = step();
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) LogStepFailure(name, error);
}

// Keep the order when adding a step. ShowPrivacyPopups sets the consent that InitializeAnalytics
// starts with, Firebase is initialised before the remote config, and InitializeAds reads the
// remote values. A step that failed is not repeated, so the ones after it run with whatever state
// it left.
engine::Task<> BootState::WaitForServiceInitialization() {
  RunStep("ConfigureServiceMenu", [this] { ConfigureServiceMenu(); });
  RunStep("ConfigureTouch", [this] { ConfigureTouch(); });
  RunStep("ConfigureFrameRate", [this] { ConfigureFrameRate(); });
  RunStep("SetTweensCapacity", [this] { platform_->SetTweensCapacity(kTweensCapacity, kSequencesCapacity); });
  RunStep("SetAdSdkVerboseLogging", [this] { SetAdSdkVerboseLogging(); });
  RunStep("InitializeAdjust", [this] { adjust_->Initialize(); });
  auto userId = AwaitStep("SetAdSdkUserId", [this] { return SetAdSdkUserId(); });
  co_await userId;
  auto localization = AwaitStep("LoadLocalization", [this] { return LoadLocalization(); });
  co_await localization;
  auto privacy = AwaitStep("ShowPrivacyPopups", [this] { return ShowPrivacyPopups(); });
  co_await privacy;
  RunStep("InitializeAnalytics", [this] { analytics_->Initialize(); });
  auto idfa = AwaitStep("RequestIdfa", [this] { return RequestIdfa(); });
  co_await idfa;
  auto firebase = AwaitStep("InitializeFirebase", [this] { return firebase_->Initialize(); });
  co_await firebase;
  auto remote = AwaitStep("InitializeRemoteConfig", [this] { return remoteConfig_->Initialize(); });
  co_await remote;
  auto ads = AwaitStep("InitializeAds", [this] { return InitializeAds(); });
  co_await ads;
  // Not awaited, because the Adjust id is waited for here without a time limit and must not hold
  // up the scene loading.
  RunStep("SetFirebaseAdjustId", [this] { SetFirebaseAdjustId().Forget(); });
  RunStep("ProceedToTheNextState", [this] { ProceedToTheNextState(); });
}

void BootState::ConfigureServiceMenu() {
  // Subscribes before handling the launch link, so links arriving later take the same path. The
  // connection is held in a member because dropping it would end the subscription.
  deepLinks_ = platform_->OnDeepLink([this](const std::string& url) { OnDeepLinkActivated(url); });
  OnDeepLinkActivated(platform_->LaunchUrl());
}

void BootState::OnDeepLinkActivated(const std::string& url) {
  // An empty address means there is no link to handle, as on a start without one.
  if (url.empty()) return;
  serviceMenu_->Handle(url);
}

void BootState::ConfigureTouch() { platform_->SetMultiTouchEnabled(false); }

// By the rule given in the header, a 120 Hz display gets 60, a 90 Hz one gets 90 and a 59.94 Hz
// one gets 59.
int BootState::TargetFrameRateFor(Boot::RefreshRate rate) { return engine::AppLifecycle::FrameRateForDisplay(rate.Hz()); }

void BootState::ConfigureFrameRate() {
  platform_->SetVSyncCount(0);
  platform_->SetTargetFrameRate(TargetFrameRateFor(platform_->CurrentRefreshRate()));
}

void BootState::SetAdSdkVerboseLogging() {
  // A saved choice wins; without one the SDK's current setting is passed back, so nothing changes.
  adSdk_->SetVerboseLogging(saveService_->LoadBool(Core::SaveKeys::MAX_SDK_VERBOSE_LOGGING, adSdk_->IsVerboseLoggingEnabled()));
}

engine::Task<> BootState::SetAdSdkUserIdFromAdjust() {
  const std::string id = co_await adjust_->GetAdjustId();
  adSdk_->SetUserId(id);
}

engine::Task<> BootState::SetAdSdkUserId() {
  // The id may come late; the boot stops waiting after the limit, and the id is still set on arrival.
  auto inner = SetAdSdkUserIdFromAdjust();
  engine::CancellationTokenSource limit;
  // With the limit of 3 seconds, an id that arrives after 1 second ends the wait at 1, and one
  // that arrives after 10 lets the boot go on at 3. The cancellation is swallowed below, so
  // reaching the limit is not logged as a failed step.
  limit.CancelAfter(kAdjustIdWaitSeconds);
  auto bounded = engine::SuppressCancellationThrow(engine::AttachExternalCancellation(inner, limit.Token()));
  co_await bounded;
}

engine::Task<> BootState::LoadLocalization() {
  auto load = platform_->LoadDefaultStringTable();
  co_await load;
}

engine::Task<> BootState::ShowPrivacyPopups() {
  // The result is for the settings screen; the boot only needs the popups done.
  auto popups = privacy_->ShowPopups();
  co_await popups;
  // Analytics sends nothing the player has not consented to, from this launch's answer or a kept one.
  analytics_->SetConsent(privacy_->HasConsent());
}

engine::Task<> BootState::RequestIdfa() {
  // Turns the platform's callback into something the flow can await. The lambda holds a copy of
  // the source that shares its state with this one, and TrySetResult ignores a second answer.
  engine::TaskCompletionSource<std::optional<std::string>> answer;
  platform_->RequestAdvertisingId([answer](std::optional<std::string> id) mutable { answer.TrySetResult(std::move(id)); });
  auto wait = answer.Task();
  const std::optional<std::string> id = co_await wait;
  // The callback may complete the wait on another thread, so the flow returns to the main thread
  // before it touches the services and runs the remaining steps.
  co_await engine::SwitchToMainThread();
  // A missing id is stored as an empty string.
  systemInfo_->SetIdfa(id.value_or(std::string()));
}

engine::Task<> BootState::InitializeAds() {
  // The retention day and the progress are set before the controller is initialised, and the retry
  // overrides only after it. If initialisation throws, the overrides are skipped and AwaitStep
  // logs the failure.
  adsController_->SetRetentionDay(static_cast<std::int32_t>(adSdk_->UpdateRetentionDay(engine::DateTime::Now())));
  adsController_->SetGameProgress(progress_->GetAllCompletedLevelsCount());
  const Remote::RemoteValues& values = remoteConfig_->GetRemoteValues();
  const Ads::AdsControllerConfig& config =
      adsConfig_->Prepare(values.EnableBackToBackLoading(), values.MinProgressToLoadInterstitial());
  auto initialized = Ads::IAdsControllerExtensions::InitializeAsync(*adsController_, config);
  co_await initialized;
  adsController_->OverrideAutoRetry(values.AdsOverrideAutoRetry());
  adsController_->OverrideRetryDelay(values.AdsLoadingMinDelay(), values.AdsLoadingMaxDelay());
}

engine::Task<> BootState::SetFirebaseAdjustId() {
  const std::string id = co_await adjust_->GetAdjustId();
  firebase_->SetUserProperty("adjust_id", id);
}

// The string is the payload that LoadLevelState is entered with.
void BootState::ProceedToTheNextState() { stateMachine_->Enter<LoadLevelState>(std::string("Gameplay")); }

}  // namespace BW::Infrastructure::StateMachine::GameStates
