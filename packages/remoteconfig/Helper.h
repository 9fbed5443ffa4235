#pragma once
// What the remote-config wrapper shares with its callers: reading the defaults file and writing
// values for the log.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace BW::RemoteConfig {

using Defaults = std::map<std::string, std::string, std::less<>>;

struct Helper {
  // The packed file (through the native bridge) as key -> value text. False with `error` naming the
  // file when it is missing or not one JSON object; `defaults` is then left empty.
  static bool LoadDefaultsFromFile(std::string_view path, Defaults& defaults, std::string& error);
  // "key:value" per line, each after a line break.
  static std::string AsLogString(const std::vector<std::pair<std::string, std::string>>& values);
  // "\nConfig:" then AsLogString, then a final line break.
  static std::string AsConfigContentLogString(const std::vector<std::pair<std::string, std::string>>& values);
};

}  // namespace BW::RemoteConfig
