#pragma once
// The app's one remote configuration: the provider over the SDK stand-in and the values read
// through it. Initialize (once, by the boot) waits at most 3 seconds for a fresh fetch; a fetch that
// ends later refreshes the parsed ads settings and raises Updated.

#include <memory>
#include <string>

#include "remote/FirebaseProvider.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Remote {

class RemoteConfigService final : public IRemoteConfigService {
 public:
  RemoteConfigService(std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<sdk::remoteconfig::RemoteConfig> sdk,
                      std::string defaultsFile = FirebaseProvider::DEFAULT_REMOTE_CONFIG_FILENAME);

  engine::Task<> Initialize() override;
  RemoteValues& GetRemoteValues() override { return values_; }

 private:
  void RemoteConfigOnUpdated();

  std::shared_ptr<FirebaseProvider> provider_;
  RemoteValues values_;
  engine::ScopedConnection updates_;
};

}  // namespace BW::Remote
