#pragma once
// The levels loop: after the last level of a configuration the game replays the levels from the
// loop offset to the end, again and again, each pass mirroring tile-free levels a new way.
// Maps a progress index to the entry to load, and counts completions per registered category.

#include <map>
#include <memory>

#include "engine/core/Signal.h"
#include "gameplay/CategoryLoopInfo.h"
#include "gameplay/IUserProgressService.h"
#include "gameplay/LevelConfiguration.h"

namespace BW::Gameplay {

namespace LevelsLoopHelper {
// Index below the total: itself, no effect. Past it: the entry O + (over mod L) of pass
// over / L + 1, with the effect (pass mod 4); the pass start and effect are stored in the info.
LevelConfiguration SimpleLoop(int index, ICategoryLoopInfo& info);
}  // namespace LevelsLoopHelper

class LoopLevelsService {
 public:
  // Subscribes to LevelCompleted for the completion count.
  explicit LoopLevelsService(std::shared_ptr<IUserProgressService> progress);

  // Registers a category's loop; a second registration is a programming error (std::logic_error).
  void Add(LevelCategory category, std::shared_ptr<ICategoryLoopInfo> info);
  // The entry for a progress index: through the loop when registered, else the index itself.
  LevelConfiguration Loop(LevelCategory category, int index) const;
  bool Has(LevelCategory category) const { return loops_.count(category) != 0; }

 private:
  void OnLevelCompleted(LevelCategory category);

  std::shared_ptr<IUserProgressService> progress_;
  std::map<LevelCategory, std::shared_ptr<ICategoryLoopInfo>> loops_;
  engine::ScopedConnection completed_;
};

}  // namespace BW::Gameplay
