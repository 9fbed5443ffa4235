#include "sdk/haptics/HapticController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace sdk::haptics {

HapticCapabilities LoadCapabilities(const std::filesystem::path& script) {
  HapticCapabilities capabilities = HapticController::Desktop();
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(script, json, error)) {
    engine::LogError(error + "; haptics play as on the desktop");
    return capabilities;
  }
  engine::JsonReader reader(json, script.string());
  capabilities.platformVersionSupported = reader.BoolOr("platformVersionSupported", capabilities.platformVersionSupported);
  capabilities.meetsAdvancedRequirements = reader.BoolOr("meetsAdvancedRequirements", capabilities.meetsAdvancedRequirements);
  reader.LogErrors();
  return capabilities;
}

void HapticController::PlayPreset(int preset) {
  if (preset < 0) return;
  history_.push_back({Kind::Preset, preset, {}, 0, 0, 0});
}

double HapticController::PlayClip(const HapticClip& clip) {
  if (capabilities_.meetsAdvancedRequirements) {
    history_.push_back({Kind::Clip, -1, clip.name, 0, 0, clip.durationSeconds});
  } else if (fallbackPreset_ >= 0) {
    history_.push_back({Kind::Clip, fallbackPreset_, clip.name, 0, 0, clip.durationSeconds});
  }
  return clip.durationSeconds;
}

void HapticController::PlayConstant(float amplitude, float frequency, double durationSeconds) {
  history_.push_back({Kind::Constant, -1, {}, amplitude, frequency, durationSeconds});
}

void HapticController::Stop() { history_.push_back({Kind::Stop, -1, {}, 0, 0, 0}); }

}  // namespace sdk::haptics
