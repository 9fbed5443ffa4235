#pragma once
// The camera's tunable numbers with the game's defaults. The game settings asset may carry other
// values; whoever owns it copies them in here when the game scene is built.

namespace BW::Screen {

// The spring that rolls the view when a ball starts a slide.
struct CameraBumpConfig {
  float Multiplier = 0;  // degrees per unit of spring offset; 0 keeps the view still
  float BumpStrength = 20;
  float ElasticStrength = 0;
  float DampingStrength = 10;
  float OffsetLimit = 1;
};

struct LevelChangeTransitionConfig {
  float TransitionDuration = 1.0f;
  float TransitionDelay = 0.2f;
  float FeedbackDelay = 0.8f;
};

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
};

}  // namespace BW::Screen
