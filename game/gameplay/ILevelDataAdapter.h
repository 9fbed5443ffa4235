#pragma once
// Opens levels: turns the player's progress into a playable game model, with its key.

#include <memory>

#include "gameplay/IGameModel.h"

namespace BW::Gameplay {

class ILevelDataAdapter {
 public:
  virtual ~ILevelDataAdapter() = default;
  // The model Open or Debug_Open gave last, or null.
  virtual std::shared_ptr<IGameModel> LastLoadedGameModel() const = 0;
  // A new model, in state None, of the category's current level (null when none can be read).
  virtual std::shared_ptr<IGameModel> Open(LevelCategory category) = 0;
  // A new model of the given level with the init data of the last opened model.
  virtual std::shared_ptr<IGameModel> Debug_Open(Gameplay::Level level) = 0;
};

}  // namespace BW::Gameplay
