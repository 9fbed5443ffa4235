/*
 * Decides where remote values are fetched from and registers the objects that serve them.
 * TakeRemoteConfigOption moves a choice from the program arguments into the options, and
 * ChooseRemoteConfigSource prefers it to the settings file. InstallRemoteConfig copies what its
 * factories need, because they run after it has returned.
 */
#include "remote/RemoteConfigInstaller.h"

#include <nlohmann/json.hpp>

#include "core/ISystemInfo.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "native/NativeUtilities.h"
#include "remote/RemoteConfigService.h"

namespace BW::Remote {

bool TakeRemoteConfigOption(std::vector<std::string>& args, RemoteConfigOptions& options, std::string& error) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != "--remote-config") continue;
    // The end test must come first, since the later ones dereference the next argument. A word
    // starting with "--" counts as another option, so "--remote-config --headless" is an error and
    // `args` stays whole.
    if (std::next(it) == args.end() || std::next(it)->empty() || std::next(it)->rfind("--", 0) == 0) {
      error = "--remote-config needs a JSON file, an http:// or https:// URL, or none";
      return false;
    }
    options.source = *std::next(it);
    // Erasing invalidates `it`, so the loop cannot go on; a second "--remote-config" would stay in
    // `args`.
    args.erase(it, it + 2);
    return true;
  }
  return true;
}

sdk::remoteconfig::SourceChoice ChooseRemoteConfigSource(const RemoteConfigOptions& options) {
  if (options.source) return sdk::remoteconfig::SourceChoice::Parse(*options.source);
  const auto text = Native::NativeUtilities::AssetsFileContent(options.settingsFile);
  if (!text) return {};
  nlohmann::json json;
  std::string error;
  if (!engine::TryParseJson(*text, json, error, options.settingsFile)) {
    engine::LogError(error + "; remote values are not fetched");
    return {};
  }
  engine::JsonReader reader(json, options.settingsFile);
  const std::string source = reader.StringOr("source", "none");
  if (!reader.LogErrors()) return {};
  return sdk::remoteconfig::SourceChoice::Parse(source);
}

void InstallRemoteConfig(engine::Container& container, RemoteConfigOptions options) {
  container.Bind<sdk::remoteconfig::RemoteConfig>().FromFactory([options](engine::Container&) {
    sdk::remoteconfig::RemoteConfig::Options sdkOptions;
    // Chosen inside the factory, so the settings file is read when the SDK object is made, not at
    // installation.
    sdkOptions.source = ChooseRemoteConfigSource(options);
    sdkOptions.dataDirectory = options.dataDirectory;
    return std::make_shared<sdk::remoteconfig::RemoteConfig>(std::move(sdkOptions));
  });
  container.Bind<RemoteConfigService>().As<IRemoteConfigService>().FromFactory(
      [defaultsFile = options.defaultsFile](engine::Container& c) {
        return std::make_shared<RemoteConfigService>(c.TryResolve<Core::ISystemInfo>(),
                                                     c.Resolve<sdk::remoteconfig::RemoteConfig>(), defaultsFile);
      });
}

}  // namespace BW::Remote
