/*
 * Joins the JSON reader's reason and the caller's fallback text with "; " into one error entry;
 * success logs nothing here.
 */
#include "screen/SettingsFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace BW::Screen {

bool ReadSettingsFile(const std::filesystem::path& file, nlohmann::json& out, std::string_view instead) {
  std::string error;
  if (engine::TryReadJsonFile(file, out, error)) return true;
  engine::LogError(error + "; " + std::string(instead));
  return false;
}

}  // namespace BW::Screen
