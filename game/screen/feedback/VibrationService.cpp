/*
 * Passes vibration requests to the haptics controller if the device and the player allow them, and
 * cuts a clip short when its token is cancelled. Playing a clip returns at once and leaves a wait
 * in waits_; Tick, run by the frame loop, drops waits that have ended and stops the controller for
 * cancelled ones.
 */
#include "screen/feedback/VibrationService.h"

#include <cmath>

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Screen {

VibrationService::VibrationService(std::shared_ptr<Core::IPlayerPreferences> preferences,
                                   std::shared_ptr<Core::ISystemInfo> systemInfo, HapticsLibrary library,
                                   std::shared_ptr<sdk::haptics::HapticController> controller, engine::FrameLoop& loop)
    : preferences_(std::move(preferences)),
      systemInfo_(std::move(systemInfo)),
      library_(std::move(library)),
      controller_(std::move(controller)),
      loop_(loop) {
  controller_->Initialize();
  ticker_ = loop_.AddTicker(engine::FramePhase::Tasks, [this](const engine::FrameTime& time) { Tick(time); });
}

bool VibrationService::IsOn() const { return preferences_->IsVibroEnabled(); }
void VibrationService::SetIsOn(bool value) { preferences_->SetVibroEnabled(value); }

bool VibrationService::IsSupport() const {
  return systemInfo_->IsVibroAllowed() && controller_->IsPlatformVersionSupported();
}

void VibrationService::Vibrate(HapticPreset preset) {
  if (!IsAbleToVibrate()) return;
  controller_->PlayPreset(static_cast<int>(preset));
}

void VibrationService::Vibrate(FeedbackType type, engine::CancellationToken token, HapticPreset fallback) {
  const sdk::haptics::HapticClip* clip = library_.Find(type);
  // The lookup comes before the gate, so a missing clip is logged even with vibration off, and the
  // fallback preset is not played for it.
  if (!clip) {
    Utilities::DevLog::Warn(Utilities::AppLogCategory::Haptics,
                            fmt::format("Haptics clip for feedback {0} dont exist.", Utilities::EnumName(type)));
    return;
  }
  if (!IsAbleToVibrate()) return;
  controller_->SetFallbackPreset(static_cast<int>(fallback));
  const double seconds = controller_->PlayClip(*clip);
  // The clip is waited for in whole milliseconds, as the haptics library counts it.
  const double waitSeconds = std::floor(seconds * 1000.0) / 1000.0;
  waits_.push_back({loop_.Now(engine::Clock::Scaled) + waitSeconds, std::move(token)});
}

void VibrationService::VibrateConstant(float amplitude, float frequency, float durationSeconds) {
  if (!IsAbleToVibrate()) return;
  controller_->PlayConstant(amplitude, frequency, durationSeconds);
}

void VibrationService::Stop() { controller_->Stop(); }

void VibrationService::Tick(const engine::FrameTime& time) {
  bool stop = false;
  std::erase_if(waits_, [&](const ClipWait& wait) {
    // Cancellation is tested before the end time, so a clip cancelled in the frame its wait runs
    // out is still stopped.
    if (wait.token.IsCancellationRequested()) {
      stop = true;
      return true;
    }
    return time.time >= wait.endTime;
  });
  // One call after the sweep is enough however many waits were cancelled, as Stop names no clip.
  if (stop) controller_->Stop();
}

}  // namespace BW::Screen
