#pragma once
// Small stand-ins shared by the screen tests: the player's settings in memory, a device that may or
// may not vibrate, and a frame loop with its tween manager.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/DefaultPlayerPreferences.h"
#include "core/ISystemInfo.h"
#include "core/PlayerPreferences.h"
#include "core/PrefsSaveService.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/tween/TweenManager.h"
#include "screen/FeelAssets.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Screen::Testing {

// A file the game ships, by its FeelAssets path.
inline std::filesystem::path Shipped(std::string_view relative) { return std::filesystem::path(BW_ASSETS_DIR) / relative; }

inline std::shared_ptr<Core::PlayerPreferences> MemoryPlayerPreferences() {
  auto save = std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
  return std::make_shared<Core::PlayerPreferences>(save, Core::DefaultPlayerPreferences::Shipped("test"));
}

class FakeSystemInfo final : public Core::ISystemInfo {
 public:
  bool vibroAllowed = true;
  bool internet = false;
  std::string appVersion = "0";
  std::string Platform() const override { return "test"; }
  std::string AppVersion() const override { return appVersion; }
  std::string BundleId() const override { return "test"; }
  std::string VendorId() const override { return "test"; }
  const std::string& Idfa() const override { return idfa_; }
  void SetIdfa(std::string idfa) override { idfa_ = std::move(idfa); }
  std::string Region() const override { return "US"; }
  std::string DeviceType() const override { return "test"; }
  std::string AppName() const override { return "test"; }
  std::string Language() const override { return "en"; }
  bool HasInternetConnection() const override { return internet; }
  std::string Culture() const override { return "en"; }
  bool IsVibroAllowed() const override { return vibroAllowed; }

 private:
  std::string idfa_;
};

// Keeps every feedback type asked for.
class RecordingFeedback final : public IFeedbackService {
 public:
  std::vector<FeedbackType> raised;
  void Feedback(FeedbackType type, engine::CancellationToken) override { raised.push_back(type); }
  void Feedback(FeedbackType type, engine::Node&) override { raised.push_back(type); }
  void Feedback(FeedbackType type, float) override { raised.push_back(type); }
  void ButtonClickInvariantFeedback() override {}
  void SetBallHitSounds(std::vector<Sound>) override {}
};

// A stepped frame loop with tweens, as the headless game runs them.
struct SteppedClock {
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  void Frames(int count, double dt = 0.01) {
    for (int i = 0; i < count; ++i) loop.Step(dt);
  }
};

}  // namespace BW::Screen::Testing
