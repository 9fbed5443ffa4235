#pragma once
// The boot's facilities on the running engine: deep links, input, the app's frame pacing, the
// tween pools, the localisation tables and the native bridge's advertising id.

#include <functional>
#include <memory>

#include "boot/IBootPlatform.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/DeepLinks.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace BW::Boot {

class EngineBootPlatform final : public IBootPlatform {
 public:
  using AdvertisingIdRequest = std::function<void(std::function<void(std::optional<std::string>)>)>;

  // The objects must outlive this. loadStrings loads the default string table (the app already
  // has the tables when it is null); the advertising id comes from the native bridge unless
  // requestAdvertisingId says otherwise.
  EngineBootPlatform(engine::DeepLinks& links, engine::Input& input, engine::AppLifecycle& lifecycle,
                     engine::TweenManager& tweens, std::function<engine::Task<>()> loadStrings = nullptr,
                     AdvertisingIdRequest requestAdvertisingId = nullptr);

  std::string LaunchUrl() const override;
  engine::ScopedConnection OnDeepLink(std::function<void(const std::string&)> handler) override;
  void SetMultiTouchEnabled(bool enabled) override;
  void SetVSyncCount(int count) override;
  RefreshRate CurrentRefreshRate() const override;
  void SetTargetFrameRate(int fps) override;
  void SetTweensCapacity(std::size_t tweens, std::size_t sequences) override;
  engine::Task<> LoadDefaultStringTable() override;
  void RequestAdvertisingId(std::function<void(std::optional<std::string>)> answered) override;

 private:
  engine::DeepLinks& links_;
  engine::Input& input_;
  engine::AppLifecycle& lifecycle_;
  engine::TweenManager& tweens_;
  std::function<engine::Task<>()> loadStrings_;
  AdvertisingIdRequest requestAdvertisingId_;
};

}  // namespace BW::Boot
