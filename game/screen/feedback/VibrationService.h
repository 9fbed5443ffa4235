/*
 * Holds the state between a clip's start and its end: Vibrate adds a ClipWait to waits_, and Tick
 * takes it out once the clip has ended or its token is cancelled. The preset, clip and constant
 * requests pass through IsAbleToVibrate; Stop does not.
 */
#pragma once
// Vibration over the haptics library, gated by the device and the player's switch.

#include <memory>

#include "core/IPlayerPreferences.h"
#include "core/ISystemInfo.h"
#include "engine/core/FrameLoop.h"
#include "screen/feedback/HapticsLibrary.h"
#include "screen/feedback/IVibrationService.h"
#include "sdk/haptics/HapticController.h"

namespace BW::Screen {

class VibrationService final : public IVibrationService {
 public:
  // Initialises the controller. The clip waits run on `loop`'s Tasks phase.
  VibrationService(std::shared_ptr<Core::IPlayerPreferences> preferences, std::shared_ptr<Core::ISystemInfo> systemInfo,
                   HapticsLibrary library, std::shared_ptr<sdk::haptics::HapticController> controller,
                   engine::FrameLoop& loop);

  bool IsOn() const override;
  void SetIsOn(bool value) override;
  bool IsSupport() const override;
  void Vibrate(HapticPreset preset) override;
  void Vibrate(FeedbackType type, engine::CancellationToken token, HapticPreset fallback) override;
  void VibrateConstant(float amplitude, float frequency, float durationSeconds) override;
  void Stop() override;

  // Asked anew at each request, so a changed switch counts from the next one; the player's setting
  // is read only if the device supports vibration.
  bool IsAbleToVibrate() const { return IsSupport() && IsOn(); }
  const sdk::haptics::HapticController& Controller() const { return *controller_; }

 private:
  struct ClipWait {
    // Seconds on the loop's scaled clock.
    double endTime;
    engine::CancellationToken token;
  };
  void Tick(const engine::FrameTime& time);

  std::shared_ptr<Core::IPlayerPreferences> preferences_;
  std::shared_ptr<Core::ISystemInfo> systemInfo_;
  HapticsLibrary library_;
  std::shared_ptr<sdk::haptics::HapticController> controller_;
  // Held by reference, so the loop must outlive the service.
  engine::FrameLoop& loop_;
  std::vector<ClipWait> waits_;
  // Declared last and so destroyed first, while the waits and the controller that Tick uses still
  // exist.
  engine::ScopedConnection ticker_;
};

}  // namespace BW::Screen
