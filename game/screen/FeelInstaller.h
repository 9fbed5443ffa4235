#pragma once
// Bindings of the feedback, sound and style services, for the composition root. The project
// container must already hold Core::IPlayerPreferences, Core::ISystemInfo and engine::IRandom.

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/di/Container.h"
#include "screen/style/GameSettings.h"
#include "sdk/haptics/HapticController.h"

namespace BW::Screen {

struct FeelPlatform {
  std::shared_ptr<engine::AudioSystem> audio;
  // Made with sdk::haptics::LoadCapabilities(assets/sdk/haptics.json) in the running game.
  std::shared_ptr<sdk::haptics::HapticController> haptics;
  engine::FrameLoop* loop = nullptr;
  std::filesystem::path assets;  // the assets/ folder
  // The sound library's clips are made on a worker and reach the loop's thread as they are done
  // (start-up does not wait for them); otherwise they are all made when the library is read.
  bool synthesiseInBackground = false;
};

// In this order: the feedback library as itself; VibrationService as IVibrationService, made at
// once with the haptics library read and handed over (the library itself is not bound); SoundService
// as itself and ISoundService, made at once and started; FeedbackService as IFeedbackService, made at once.
void InstallFeelServices(engine::Container& project, const FeelPlatform& platform);

// The Gameplay scene's: the game settings as an instance, their default style as the style model's
// start, and IGameStyleModel over one GameStyleModel.
void InstallGameStyle(engine::Container& scene, std::shared_ptr<GameSettings> settings);

}  // namespace BW::Screen
