#pragma once
// What the player feels. Every request is dropped unless the device can vibrate (IsSupport) and the
// player left vibration on (IsOn).

#include "engine/async/Cancellation.h"
#include "screen/feedback/FeedbackType.h"
#include "screen/feedback/HapticPreset.h"

namespace BW::Screen {

class IVibrationService {
 public:
  virtual ~IVibrationService() = default;
  // The player's vibration switch.
  virtual bool IsOn() const = 0;
  virtual void SetIsOn(bool value) = 0;
  // The device allows vibration and the haptics library supports its OS version.
  virtual bool IsSupport() const = 0;
  virtual void Vibrate(HapticPreset preset) = 0;
  // Plays the type's haptic clip (or `fallback` where clips cannot play) and stops it when the token
  // is cancelled before the clip ends. Returns at once.
  virtual void Vibrate(FeedbackType type, engine::CancellationToken token, HapticPreset fallback) = 0;
  virtual void VibrateConstant(float amplitude, float frequency, float durationSeconds) = 0;
  virtual void Stop() = 0;
};

}  // namespace BW::Screen
