#pragma once
// Binds the remote configuration into the project container, and reads the program option that
// picks where fetches go. The container must also hold ISystemInfo (or the provider gets none).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace BW::Remote {

struct RemoteConfigOptions {
  // "none", a JSON file, or an http:// or https:// URL; unset: what the settings file says.
  std::optional<std::string> source;
  // Where the activated values are kept for the next start (the player's data folder); empty keeps
  // nothing, so every start fetches.
  std::filesystem::path dataDirectory;
  std::string defaultsFile = "remote_config_defaults.json";
  // A packed file {"source": "..."}; missing or broken means no source, with a message.
  std::string settingsFile = "sdk/remote_config.json";
};

// Takes "--remote-config FILE|URL|none" out of `args`. False, with `error` set, when the value is
// missing; true (and nothing taken) when the option is not there.
bool TakeRemoteConfigOption(std::vector<std::string>& args, RemoteConfigOptions& options, std::string& error);

// The option's choice, else the settings file's.
sdk::remoteconfig::SourceChoice ChooseRemoteConfigSource(const RemoteConfigOptions& options);

// The SDK stand-in (as itself) and RemoteConfigService as IRemoteConfigService, both made on first
// resolution.
void InstallRemoteConfig(engine::Container& container, RemoteConfigOptions options);

}  // namespace BW::Remote
