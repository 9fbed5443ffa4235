#pragma once
// For the game's ads tests: a settable player progress, a remote configuration whose "ads_config"
// a test writes as JSON text, a clock the test moves by hand, a controller that records what the
// game sets on it and can hold a show until the test ends it, an analytics service that records the
// ad records, a haptics counter and a level adapter with a settable last model.

#include <memory>
#include <string>

#include "ads/AdsTestSupport.h"
#include "analytics/AdInfos.h"
#include "analytics/AnalyticsSession.h"
#include "analytics/AnalyticsTestBackends.h"
#include "analytics/FakeAnalyticsService.h"
#include "core/PrefsSaveService.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/ILevelDataAdapter.h"
#include "gameplay/IUserProgressService.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/feedback/IVibrationService.h"

namespace BW::Ads::Testing {

class FakeProgress final : public Gameplay::IUserProgressService {
 public:
  int completed = 0;

  int GetAllCompletedLevelsCount() const override { return completed; }
  int GetRegularCompletedLevelsCount() const override { return completed; }
  int GetCurrentProgressData(Gameplay::LevelCategory) const override { return completed; }
  bool NotifyLevelCompleted(Gameplay::LevelCategory category) override {
    ++completed;
    LevelCompleted.Raise(category);
    return true;
  }
  bool NotifyLevelsSkipped(Gameplay::LevelCategory, int) override { return true; }
  bool DebugSetCurrentProgressData(int levelIndex) override {
    completed = levelIndex;
    return true;
  }
};

struct FakeRemote {
  std::shared_ptr<Remote::FakeRemoteConfigService> service = std::make_shared<Remote::FakeRemoteConfigService>();

  // New values arrive: read them as the remote configuration does, then announce them.
  void Update(std::string adsConfig, bool announce = true) {
    service->Provider->Values["ads_config"] = std::move(adsConfig);
    service->GetRemoteValues().Update();
    if (announce) service->Updated.Raise();
  }
  void Set(const std::string& key, std::string value) { service->Provider->Values[key] = std::move(value); }
};

struct ManualClock {
  std::shared_ptr<double> now = std::make_shared<double>(0.0);
  std::function<double()> Function() const {
    return [now = now] { return *now; };
  }
};

// Answers at once with showResult, or, with holdShows, keeps the callback until Finish.
class RecordingController final : public FakeAdsController {
 public:
  RecordingController(AdsClocks clocks) : FakeAdsController(AdsControllerConfig{}, std::move(clocks)) {}

  std::vector<std::int32_t> gameProgress;
  std::vector<bool> autoRetry;
  std::vector<std::pair<float, float>> retryDelay;
  std::vector<float> rewardedTimeouts;
  bool holdShows = false;
  std::vector<ShowCallback> held;

  void SetGameProgress(std::int32_t progress) override {
    gameProgress.push_back(progress);
    FakeAdsController::SetGameProgress(progress);
  }
  void OverrideAutoRetry(bool value) override { autoRetry.push_back(value); }
  void OverrideRetryDelay(float min, float max) override { retryDelay.emplace_back(min, max); }
  void ShowInterstitial(const std::string& placement, ShowCallback callback) override {
    if (holdShows) return held.push_back(std::move(callback));
    FakeAdsController::ShowInterstitial(placement, std::move(callback));
  }
  void LoadAndShowRewardedAd(const std::string& placement, float timeout, ShowCallback callback) override {
    rewardedTimeouts.push_back(timeout);
    if (holdShows) return held.push_back(std::move(callback));
    FakeAdsController::LoadAndShowRewardedAd(placement, timeout, std::move(callback));
  }
  void Finish(const AdCallbackResult& result) {
    auto callback = std::move(held.front());
    held.erase(held.begin());
    callback(result);
  }
};

class RecordingAnalytics final : public Analytics::FakeAnalyticsService {
 public:
  engine::FrameLoop& loop;
  Analytics::AnalyticsSession session{
      std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>()), &loop, nullptr};
  std::shared_ptr<Analytics::IAnalyticsTracker> tracker;
  std::vector<Analytics::AdShowInfo> revenues;
  std::vector<Analytics::AdFailInfo> notShown;

  // The session's clock is the scene's loop.
  explicit RecordingAnalytics(engine::FrameLoop& sceneLoop) : loop(sceneLoop) { session.Initialize(); }
  std::shared_ptr<Analytics::IAnalyticsTracker> Tracker() override { return tracker; }
  Analytics::AnalyticsSession& Session() override { return session; }
  void TrackRevenue(const Analytics::AdShowInfo& info) override { revenues.push_back(info); }
  void TrackAdNotShown(const Analytics::AdFailInfo& info) override { notShown.push_back(info); }
  // Away long enough for the analytics to count a new session.
  void NewSession() {
    session.OnApplicationPause(true);
    loop.Step(Analytics::AnalyticsSession::NEW_SESSION_PAUSE_DURATION_SEC + 1);
    session.OnApplicationFocus(true);
  }
};

class CountingVibration final : public Screen::IVibrationService {
 public:
  int stops = 0;
  bool IsOn() const override { return true; }
  void SetIsOn(bool) override {}
  bool IsSupport() const override { return true; }
  void Vibrate(Screen::HapticPreset) override {}
  void Vibrate(Screen::FeedbackType, engine::CancellationToken, Screen::HapticPreset) override {}
  void VibrateConstant(float, float, float) override {}
  void Stop() override { ++stops; }
};

class LastModelAdapter final : public Gameplay::ILevelDataAdapter {
 public:
  std::shared_ptr<Gameplay::IGameModel> model;
  std::shared_ptr<Gameplay::IGameModel> LastLoadedGameModel() const override { return model; }
  std::shared_ptr<Gameplay::IGameModel> Open(Gameplay::LevelCategory) override { return nullptr; }
  std::shared_ptr<Gameplay::IGameModel> Debug_Open(Gameplay::Level) override { return nullptr; }
};

}  // namespace BW::Ads::Testing
