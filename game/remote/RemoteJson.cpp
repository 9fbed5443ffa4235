/*
 * Matches a JSON value against each known levels configuration in turn, by name or by number, and
 * leaves the id untouched when none fits.
 */
#include "remote/RemoteJson.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace BW::Remote {

namespace {
constexpr std::int32_t kLastLevelsConfigId = static_cast<std::int32_t>(Gameplay::LevelsConfigId::Mechanics440_B);
}

bool RemoteJson<Gameplay::LevelsConfigId>::Read(const nlohmann::json& json, Gameplay::LevelsConfigId& id,
                                                std::string& error) {
  for (std::int32_t value = 0; value <= kLastLevelsConfigId; ++value) {
    const auto candidate = static_cast<Gameplay::LevelsConfigId>(value);
    // A string is compared with names only. Numbers are read as 64 bits, so 4294967296 fails
    // instead of wrapping to 0, and 3.0 is no integer.
    const bool matches = json.is_string() ? json.get<std::string>() == ToString(candidate)
                                          : json.is_number_integer() && json.get<std::int64_t>() == value;
    if (matches) {
      id = candidate;
      return true;
    }
  }
  error = "not a levels configuration (a number from 0 to " + std::to_string(kLastLevelsConfigId) +
          " or a name such as \"Default\"), but " + engine::ToCompactJson(json).substr(0, 60);
  return false;
}

}  // namespace BW::Remote
