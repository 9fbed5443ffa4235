/*
 * Forwards the boot's requests to engine objects held by reference and owns only two optional
 * callables. When a callable is empty its call falls back: string loading returns a completed
 * task, and the advertising id is asked of the native bridge. The refresh rate is the one value
 * converted on the way.
 */
#include "boot/EngineBootPlatform.h"

#include <cmath>
#include <utility>

#include "native/NativeUtilities.h"

namespace BW::Boot {

EngineBootPlatform::EngineBootPlatform(engine::DeepLinks& links, engine::Input& input, engine::AppLifecycle& lifecycle,
                                       engine::TweenManager& tweens, std::function<engine::Task<>()> loadStrings,
                                       AdvertisingIdRequest requestAdvertisingId)
    : links_(links),
      input_(input),
      lifecycle_(lifecycle),
      tweens_(tweens),
      loadStrings_(std::move(loadStrings)),
      requestAdvertisingId_(std::move(requestAdvertisingId)) {}

std::string EngineBootPlatform::LaunchUrl() const { return links_.AbsoluteUrl(); }

engine::ScopedConnection EngineBootPlatform::OnDeepLink(std::function<void(const std::string&)> handler) {
  return links_.LinkActivated.Connect(std::move(handler));
}

void EngineBootPlatform::SetMultiTouchEnabled(bool enabled) { input_.SetMultiTouchEnabled(enabled); }
void EngineBootPlatform::SetVSyncCount(int count) { lifecycle_.SetVSyncCount(count); }

RefreshRate EngineBootPlatform::CurrentRefreshRate() const {
  // The front end reports Hz; thousandths keep 59.94 Hz exact.
  return {static_cast<std::uint32_t>(std::lround(lifecycle_.RefreshRate() * 1000.0)), 1000};
}

void EngineBootPlatform::SetTargetFrameRate(int fps) { lifecycle_.SetTargetFrameRate(fps); }
void EngineBootPlatform::SetTweensCapacity(std::size_t tweens, std::size_t sequences) {
  tweens_.SetCapacity(tweens, sequences);
}

engine::Task<> EngineBootPlatform::LoadDefaultStringTable() {
  return loadStrings_ ? loadStrings_() : engine::CompletedTask();
}

void EngineBootPlatform::RequestAdvertisingId(std::function<void(std::optional<std::string>)> answered) {
  if (requestAdvertisingId_) requestAdvertisingId_(std::move(answered));
  else Native::NativeUtilities::AdvertisingIdentifierAsync(std::move(answered));
}

}  // namespace BW::Boot
