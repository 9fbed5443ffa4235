#pragma once
// For the game's ads tests: a settable player progress, a remote configuration whose "ads_config"
// a test writes as JSON text, and a clock the test moves by hand.

#include <memory>
#include <string>

#include "gameplay/IUserProgressService.h"
#include "remote/FakeRemoteConfigProvider.h"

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

}  // namespace BW::Ads::Testing
