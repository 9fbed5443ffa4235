#pragma once
// The app-wide view of the player's progress: one level index for every category, and the
// announcement of each completed level. Main thread only.

#include "engine/core/Signal.h"
#include "gameplay/GameTypes.h"

namespace BW::Gameplay {

class IUserProgressService {
 public:
  virtual ~IUserProgressService() = default;

  virtual int GetAllCompletedLevelsCount() const = 0;
  virtual int GetRegularCompletedLevelsCount() const = 0;
  // The index of the level to play next, for any category.
  virtual int GetCurrentProgressData(LevelCategory category) const = 0;
  // The index grows by one and is saved; then LevelCompleted(category).
  virtual void NotifyLevelCompleted(LevelCategory category) = 0;
  // Sets the index (saved at once); no event. For the service menu.
  virtual void DebugSetCurrentProgressData(int levelIndex) = 0;

  // Raised after the new index has been saved.
  engine::Signal<LevelCategory> LevelCompleted;
};

}  // namespace BW::Gameplay
