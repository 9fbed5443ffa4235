/*
 * Keeps the shared options instance and forwards camera and haptics calls to the attached
 * callbacks.
 */
#include "servicemenu/DebugOptions.h"

namespace BW::ServiceMenu {

namespace {
std::shared_ptr<DebugOptions>& SharedInstance() {
  static std::shared_ptr<DebugOptions> instance;
  return instance;
}
}  // namespace

std::shared_ptr<DebugOptions> DebugOptions::Current() {
  // A reference to the static pointer itself, so the assignment below is what later calls see.
  auto& instance = SharedInstance();
  if (!instance) instance = std::make_shared<DebugOptions>();
  return instance;
}

void DebugOptions::SetCurrent(std::shared_ptr<DebugOptions> options) { SharedInstance() = std::move(options); }

// Calling an empty std::function throws, so the getter and the setter are each tested before use.
float DebugOptions::CameraDistance() const { return cameraDistance_.get ? cameraDistance_.get() : 0.0f; }

void DebugOptions::SetCameraDistance(float value) {
  if (cameraDistance_.set) cameraDistance_.set(value);
}

void DebugOptions::HapticPresetPlay() const {
  if (hapticPlayer_) hapticPlayer_(hapticPresetType_);
}

}  // namespace BW::ServiceMenu
