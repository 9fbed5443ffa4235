#pragma once
// Reads, parses and builds one level of the active levels configuration.

#include <memory>

#include "gameplay/GameTypes.h"
#include "gameplay/IGameModel.h"
#include "gameplay/LevelConfiguration.h"

namespace BW::Gameplay {

class ILoadLevelService {
 public:
  virtual ~ILoadLevelService() = default;
  // A new model, in state None, of the configuration's entry for the progress index (its index is a
  // later one when broken entries were passed over to reach a playable one). Only Regular
  // is accepted (std::invalid_argument naming "levelCategory"). Null only when no entry of the
  // configuration can be read.
  virtual std::shared_ptr<IGameModel> LoadLevel(LevelCategory levelCategory, int index,
                                                LevelConfiguration configuration) = 0;
  // Number of levels (std::invalid_argument naming "category" for anything but Regular).
  virtual int GetTotalLevelsInCategory(LevelCategory category) const = 0;
  virtual int GetLoopOffset(LevelCategory category) const = 0;
};

}  // namespace BW::Gameplay
