/*
 * Reads the packed defaults file into a key-to-text map and formats values for the log.
 */
#include "remoteconfig/Helper.h"

#include "native/NativeUtilities.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace BW::RemoteConfig {

bool Helper::LoadDefaultsFromFile(std::string_view path, Defaults& defaults, std::string& error) {
  defaults.clear();
  const auto text = Native::NativeUtilities::AssetsFileContent(path);
  if (!text) {
    error = std::string(path) + ": the remote-config defaults file is missing or cannot be read";
    return false;
  }
  if (!sdk::remoteconfig::ReadValueTexts(*text, defaults, error, path)) {
    // Keys read before the fault may already be in the map, so it is emptied again to keep the
    // result all or nothing.
    defaults.clear();
    return false;
  }
  return true;
}

std::string Helper::AsLogString(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text;
  // The pairs (a, 1) and (b, 2) give "\na:1\nb:2"; an empty list gives an empty text.
  for (const auto& [key, value] : values) text += "\n" + key + ":" + value;
  return text;
}

std::string Helper::AsConfigContentLogString(const std::vector<std::pair<std::string, std::string>>& values) {
  return "\nConfig:" + AsLogString(values) + "\n";
}

}  // namespace BW::RemoteConfig
