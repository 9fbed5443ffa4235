#pragma once
// Makes the level flow of each level through the scene's container, the level's context given
// as the one extra constructor argument.

#include <memory>

#include "engine/di/Container.h"
#include "screen/gamescreen/GameScreenContext.h"
#include "screen/gamescreen/IGameScreenWorker.h"

namespace BW::Screen {

class GameScreenWorkerFactory {
 public:
  explicit GameScreenWorkerFactory(engine::Container& container) : container_(container) {}

  template <class T>
  std::shared_ptr<IGameScreenWorker> Create(GameScreenContext context) {
    return container_.Instantiate<T>(std::move(context));
  }
  // A worker that wraps another.
  template <class T>
  std::shared_ptr<IGameScreenWorker> Decorate(std::shared_ptr<IGameScreenWorker> base, GameScreenContext context) {
    return container_.Instantiate<T>(std::move(base), std::move(context));
  }

 private:
  engine::Container& container_;
};

}  // namespace BW::Screen
