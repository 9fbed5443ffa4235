/*
 * Serves remote values by wrapping each plain key in the typed key class that the remote-config
 * wrapper takes. Initialize has to load the defaults first, because they are handed over in the
 * same call that starts the fetch and waits for it. The wrapper's change signal is passed on as
 * Updated from construction onwards, so a listener connected before Initialize can also hear the
 * start-up fetch.
 */
#include "remote/FirebaseProvider.h"

#include "engine/core/Log.h"
#include "remoteconfig/FirebaseHelper.h"

namespace BW::Remote {

using RemoteConfig::Firebase::FirebaseRemoteConfig;

FirebaseProvider::FirebaseProvider(std::shared_ptr<Core::ISystemInfo> systemInfo,
                                   std::shared_ptr<sdk::remoteconfig::RemoteConfig> sdk, std::string defaultsFile)
    : systemInfo_(std::move(systemInfo)), defaultsFile_(std::move(defaultsFile)), remoteConfig_(std::move(sdk)) {
  forwarded_ = remoteConfig_.RemoteConfigChanged.Connect([this] { Updated.Raise(); });
}

// A failed load is logged and not passed to the caller, so Initialize goes on to the fetch either
// way.
RemoteConfig::Defaults FirebaseProvider::LoadDefaults() const {
  RemoteConfig::Defaults defaults;
  std::string error;
  if (!RemoteConfig::Helper::LoadDefaultsFromFile(defaultsFile_, defaults, error))
    engine::LogError(error + "; the remote values start without defaults");
  return defaults;
}

engine::Task<> FirebaseProvider::Initialize() {
  co_await remoteConfig_.InitializeAndWaitConfigFetching(RemoteConfig::Firebase::Helper::DefaultPerAppRemoteConfigSettings(),
                                                         LoadDefaults(), REMOTE_CONFIG_ON_START_FETCH_TIMEOUT);
}

bool FirebaseProvider::GetBool(std::string_view key) {
  return remoteConfig_.GetBool(RemoteConfig::RemoteConfigKeyBool(std::string(key)));
}

std::int32_t FirebaseProvider::GetInt(std::string_view key) {
  return remoteConfig_.GetInt(RemoteConfig::RemoteConfigKeyInt(std::string(key)));
}

std::int64_t FirebaseProvider::GetLong(std::string_view key) {
  return remoteConfig_.GetLong(RemoteConfig::RemoteConfigKeyLong(std::string(key)));
}

float FirebaseProvider::GetFloat(std::string_view key) {
  return remoteConfig_.GetFloat(RemoteConfig::RemoteConfigKeyFloat(std::string(key)));
}

std::string FirebaseProvider::GetString(std::string_view key) {
  return remoteConfig_.GetString(RemoteConfig::RemoteConfigKeyString(std::string(key)));
}

bool FirebaseProvider::ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse) {
  // Replaces the base version, which tries the active text only; Get<T> reaches this one through
  // the virtual call.
  return remoteConfig_.GetJsonValue(key, parse);
}

}  // namespace BW::Remote
