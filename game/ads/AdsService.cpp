/*
 * Connects the ads controller to the rest of the game: signals from analytics, progress and remote
 * values are passed on to the controller, and the controller's own signals drive popups and
 * vibration. Init makes these connections and has to run before shows, or no wait popup appears
 * and haptics are not stopped. A show is a coroutine that awaits the controller's answer, records
 * the time on success and, for rewarded ads, settles the popup.
 */
#include "ads/AdsService.h"

#include "ads/AdsAnalytics.h"
#include "ads/AdsDebug.h"
#include "ads/AdsValues.h"
#include "ads/FirstSessionPerformancePlugin.h"
#include "ads/GameAdPopupsController.h"
#include "ads/IAdsController.h"
#include "analytics/AnalyticsSession.h"
#include "analytics/IAnalyticsTracker.h"
#include "analytics/IAnalyticsService.h"
#include "gameplay/IUserProgressService.h"
#include "remote/IRemoteConfigService.h"
#include "screen/feedback/IVibrationService.h"

namespace BW::Ads {

using ErrorReason = GameAdPopupsController::ErrorReason;

namespace {
// The plugin keeps a reference to the tracker, so the tracker lives as long as the plugin does.
struct FirstSessionPlugin {
  FirstSessionPlugin(std::shared_ptr<Analytics::IAnalyticsTracker> t, IAdsController& controller)
      : tracker(std::move(t)), plugin(controller, *tracker) {}
  // Declared before the plugin on purpose: members are built in this order, so the plugin's
  // constructor gets a live tracker, and destroyed in reverse, so the plugin goes first.
  std::shared_ptr<Analytics::IAnalyticsTracker> tracker;
  PerformanceTracking::FirstSessionPerformancePlugin plugin;
};
}  // namespace

AdsService::AdsService(Services services) : s_(std::move(services)) {}

void AdsService::Init() {
  if (initialized_) return;
  initialized_ = true;
  IAdsController& controller = *s_.controller;
  // Runs before SetSession below, so the session number is written into values that have already
  // been reset.
  controller.ResetSessionValues();
  if (s_.adsAnalytics) s_.adsAnalytics->Start();

  Analytics::AnalyticsSession& session = s_.analytics->Session();
  controller.SessionValues().SetSession(session.Session());
  connections_ += session.OnSessionChanged.Connect(
      [this, &session] { s_.controller->SessionValues().SetSession(session.Session()); });

  if (std::shared_ptr<Analytics::IAnalyticsTracker> tracker = s_.analytics->Tracker()) {
    auto holder = std::make_shared<FirstSessionPlugin>(std::move(tracker), controller);
    // This shared_ptr points at the plugin but shares ownership of the whole holder. Whoever keeps
    // the plugin therefore keeps the tracker it refers to.
    firstSessionPlugin_ = std::shared_ptr<IAdsPlugin>(holder, &holder->plugin);
    controller.RegisterPlugin(firstSessionPlugin_);
  } else {
    Tools::AdsDebug::LogError("AdsService: no analytics tracker; the first-session fill report is not registered");
  }

  // Replaces the ordinary wait popup by the tap-to-reveal one.
  connections_ += controller.RewardedWillShow.Connect([this](const std::string&) {
    s_.popups->ShowRewardWaitPopup(true);
    s_.vibration->Stop();
  });
  connections_ += controller.RewardLoadingAction.Connect([this](bool loading) {
    // The end of loading is ignored here. The wait popup stays until RewardedWillShow replaces it
    // or the result closes it, so the player sees no gap between them.
    if (loading) s_.popups->ShowRewardWaitPopup(false);
  });
  connections_ += controller.InterstitialWillShow.Connect([this](const std::string&) { s_.vibration->Stop(); });

  connections_ += s_.progress->LevelCompleted.Connect(
      [this](Gameplay::LevelCategory) { s_.controller->SetGameProgress(s_.progress->GetAllCompletedLevelsCount()); });
  // Init itself applies no overrides; the controller keeps its own retry settings until the first
  // Updated.
  connections_ += s_.remote->Updated.Connect([this] { ApplyOverrides(); });
}

void AdsService::ApplyOverrides() {
  const Remote::RemoteValues& values = s_.remote->GetRemoteValues();
  s_.controller->OverrideAutoRetry(values.AdsOverrideAutoRetry());
  s_.controller->OverrideRetryDelay(values.AdsLoadingMinDelay(), values.AdsLoadingMaxDelay());
}

// The shows keep what they use after the ad in locals: the controller may answer after the game
// scene, and this service with it, has gone.
engine::Task<AdCallbackResult> AdsService::ShowInterstitial(std::string placement) {
  // Together with `placement`, which is taken by value and so lives in the coroutine's frame, this
  // is all that is needed after the co_await; no member may be read there.
  const std::shared_ptr<AdsValues> values = s_.values;
  auto show = IAdsControllerExtensions::ShowInterstitialAsync(*s_.controller, placement);
  const AdCallbackResult result = co_await show;
  if (result.Success) values->UpdateLastAdTime(placement);
  co_return result;
}

engine::Task<AdCallbackResult> AdsService::ShowRewardedVideo(std::string placement) {
  const std::shared_ptr<AdsValues> values = s_.values;
  const std::shared_ptr<GameAdPopupsController> popups = s_.popups;
  auto show = IAdsControllerExtensions::LoadAndShowRewardedAdAsync(*s_.controller, placement, REWARDED_LOAD_TIMEOUT);
  const AdCallbackResult result = co_await show;
  if (result.Success) values->UpdateLastAdTime(placement);
  // A static method given the local popups, so it can run without the service.
  ShowRewardedPopups(*popups, result);
  co_return result;
}

void AdsService::ShowRewardedPopups(GameAdPopupsController& popups, const AdCallbackResult& result) {
  if (result.Success) {
    // Only success has to close the wait popup here; ShowErrorPopup closes it itself before
    // opening the error. A busy controller falls into the last branch and reads as not available.
    popups.CloseRewardWaitPopup();
  } else if (result.IsDismissed() || result.IsSkipped()) {
    popups.ShowErrorPopup(ErrorReason::Dismissed);
  } else {
    popups.ShowErrorPopup(ErrorReason::NotAvailable);
  }
}

Utilities::CompositeBool& AdsService::BannerVisibility() { return s_.controller->IsBannerEnabled(); }

float AdsService::GetBannerHeight() { return s_.adaptiveBannerHeight ? s_.adaptiveBannerHeight() : 0.0f; }

}  // namespace BW::Ads
