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
  // The index grows by one (it stays at the largest int, with a message) and is saved, never
  // below what another process stored; then LevelCompleted(category). True when committed.
  virtual bool NotifyLevelCompleted(LevelCategory category) = 0;
  // Broken levels were passed over and the player is on levelIndex: the index rises to it (never
  // falls) and is saved, so the next start opens the level being played. No event.
  virtual bool NotifyLevelsSkipped(LevelCategory category, int levelIndex) = 0;
  // Sets the index (saved at once), lower or higher; no event. For the service menu.
  virtual bool DebugSetCurrentProgressData(int levelIndex) = 0;

  // Raised after the new index has been saved.
  engine::Signal<LevelCategory> LevelCompleted;
};

}  // namespace BW::Gameplay
