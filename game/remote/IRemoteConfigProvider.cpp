/*
 * Gives a provider JSON reads on top of its GetString: `parse` runs only when the text is valid
 * JSON, and both steps share one error string for the warning.
 */
#include "remote/IRemoteConfigProvider.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace BW::Remote {

bool IRemoteConfigProvider::ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse) {
  nlohmann::json json;
  std::string error;
  if (engine::ParseJsonText(GetString(key), json, error) == engine::JsonParseFailure::None && parse(json, error))
    return true;
  engine::LogWarning("Remote value '" + std::string(key) + "' cannot be read: " + error);
  return false;
}

}  // namespace BW::Remote
