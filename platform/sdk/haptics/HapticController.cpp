/*
 * Turns haptic requests into history entries in call order; what a clip leaves there depends on
 * the capability flags and the fallback preset.
 */
#include "sdk/haptics/HapticController.h"

namespace sdk::haptics {

void HapticController::PlayPreset(int preset) {
  if (preset < 0) return;
  history_.push_back({Kind::Preset, preset, {}, 0, 0, 0});
}

double HapticController::PlayClip(const HapticClip& clip) {
  if (capabilities_.meetsAdvancedRequirements) {
    history_.push_back({Kind::Clip, -1, clip.name, 0, 0, clip.durationSeconds});
  } else if (fallbackPreset_ >= 0) {
    // The kind stays Clip, and the preset number shows that it fell back. With a negative fallback
    // nothing is recorded, though the length is still returned.
    history_.push_back({Kind::Clip, fallbackPreset_, clip.name, 0, 0, clip.durationSeconds});
  }
  return clip.durationSeconds;
}

void HapticController::PlayConstant(float amplitude, float frequency, double durationSeconds) {
  history_.push_back({Kind::Constant, -1, {}, amplitude, frequency, durationSeconds});
}

void HapticController::Stop() { history_.push_back({Kind::Stop, -1, {}, 0, 0, 0}); }

}  // namespace sdk::haptics
