#pragma once
// The camera's tunable numbers with the game's defaults; the game scene takes its bump, transition
// and background room from the game settings.

#include "screen/style/GameSettings.h"

namespace BW::Screen {

// The bump spring and the level change are tuned in the game settings; the camera reads those.
using CameraBumpConfig = CameraBumpConfiguration;
using LevelChangeTransitionConfig = LevelChangeTransitionConfiguration;

struct GameCameraConfig {
  CameraBumpConfig Bump;
  LevelChangeTransitionConfig Transition;
  // A level is framed as at least this many cells wide and high.
  float MinLevelDimension = 6;
  float OffsetZMultiplier = 0.09f;
  float OrthographicSizeMultiplier = 0.4764741f;
  float OrthographicOffsetMultiplierZ = 0.4f;
  float OrthographicAngle = 75;
  float PerspectiveAngle = 86;
  // Extra cells of background around a level; two fields in a transition keep this far apart.
  float ExtraBackgroundSizeX = 50;

  // The defaults above with the settings' bump, transition and background room.
  static GameCameraConfig FromSettings(const GameSettings& settings) {
    GameCameraConfig config;
    config.Bump = settings.CameraBumpConfig;
    config.Transition = settings.LevelChangeTransitionConfig;
    config.ExtraBackgroundSizeX = settings.ExtraBackgroundSize.x;
    return config;
  }
};

}  // namespace BW::Screen
