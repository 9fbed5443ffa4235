#include "remote/RemoteConfigService.h"

namespace BW::Remote {

RemoteConfigService::RemoteConfigService(std::shared_ptr<Core::ISystemInfo> systemInfo,
                                         std::shared_ptr<sdk::remoteconfig::RemoteConfig> sdk, std::string defaultsFile)
    : provider_(std::make_shared<FirebaseProvider>(std::move(systemInfo), std::move(sdk), std::move(defaultsFile))),
      values_(provider_) {}

engine::Task<> RemoteConfigService::Initialize() {
  co_await provider_->Initialize();
  values_.Update();
  // Only now: a fetch that ended inside the wait has been read above and raises nothing.
  updates_ = provider_->Updated.Connect([this] { RemoteConfigOnUpdated(); });
}

void RemoteConfigService::RemoteConfigOnUpdated() {
  values_.Update();
  Updated.Raise();
}

}  // namespace BW::Remote
