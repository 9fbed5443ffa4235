#pragma once
// Puts a level on the game screen, switching to it first when another screen stands above it.

#include "gameplay/GameTypes.h"
#include "gameplay/Level.h"

namespace BW::Screen {

class ILevelStarter {
 public:
  virtual ~ILevelStarter() = default;
  // The category's current level.
  virtual void StartLatestLevel(Gameplay::LevelCategory category) = 0;
  // A given level record (the service menu's test level).
  virtual void Debug_TestLevel(Gameplay::Level level) = 0;
};

}  // namespace BW::Screen
