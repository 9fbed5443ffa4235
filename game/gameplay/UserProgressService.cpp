/*
 * Turns finished and skipped levels into requests to raise one stored index: a completion asks for
 * the current index plus one, a skip for the given level.
 */
#include "gameplay/UserProgressService.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Log.h"

namespace BW::Gameplay {

bool UserProgressService::NotifyLevelCompleted(LevelCategory category) {
  const int index = storage_->LevelIndex();
  int next = index;
  if (index == std::numeric_limits<int>::max()) {
    engine::LogError(fmt::format("Progress: the level index is at its largest ({}) and stays there", index));
  } else {
    next = index + 1;
  }
  // Store before raising the event: handlers that read the counters must already see the new
  // index.
  const bool committed = storage_->RaiseLevelIndex(next);
  LevelCompleted(category);
  return committed;
}

bool UserProgressService::NotifyLevelsSkipped(LevelCategory, int levelIndex) {
  return storage_->RaiseLevelIndex(levelIndex);
}

}  // namespace BW::Gameplay
