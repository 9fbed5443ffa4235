#pragma once
// The provider the app uses: the remote-config wrapper over the SDK stand-in, with the defaults
// from the packed file "remote_config_defaults.json". A missing or broken defaults file is
// reported with its name and the values start with no defaults: the boot goes on.

#include <memory>
#include <string>

#include "core/ISystemInfo.h"
#include "remote/IRemoteConfigProvider.h"
#include "remoteconfig/FirebaseRemoteConfig.h"

namespace BW::Remote {

class FirebaseProvider final : public IRemoteConfigProvider {
 public:
  static constexpr const char* DEFAULT_REMOTE_CONFIG_FILENAME = "remote_config_defaults.json";
  static constexpr double REMOTE_CONFIG_ON_START_FETCH_TIMEOUT = 3;

  // `defaultsFile` is looked up as the native bridge looks up packed files.
  FirebaseProvider(std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<sdk::remoteconfig::RemoteConfig> sdk,
                   std::string defaultsFile = DEFAULT_REMOTE_CONFIG_FILENAME);

  engine::Task<> Initialize() override;
  bool GetBool(std::string_view key) override;
  std::int32_t GetInt(std::string_view key) override;
  std::int64_t GetLong(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  std::string GetString(std::string_view key) override;
  bool ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse) override;

  void SetQaDeviceIdProperty() {}

 private:
  RemoteConfig::Defaults LoadDefaults() const;

  std::shared_ptr<Core::ISystemInfo> systemInfo_;  // kept for the QA device id, which nothing sets yet
  std::string defaultsFile_;
  RemoteConfig::Firebase::FirebaseRemoteConfig remoteConfig_;
  engine::ScopedConnection forwarded_;
};

}  // namespace BW::Remote
