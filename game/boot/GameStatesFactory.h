#pragma once
// Makes the states through a container, so each gets its services injected.

#include <memory>
#include <utility>

#include "engine/di/Container.h"

namespace BW::Infrastructure::StateMachine {

class GameStatesFactory {
 public:
  explicit GameStatesFactory(engine::Container& container) : container_(container) {}

  template <class TState, class... Args>
  std::shared_ptr<TState> CreateState(Args&&... args) {
    return container_.Instantiate<TState>(std::forward<Args>(args)...);
  }
  // Made by another container instead (a scene's, say).
  template <class TState>
  std::shared_ptr<TState> CreateStateWith(engine::Container& instantiator) {
    return instantiator.Instantiate<TState>();
  }

 private:
  engine::Container& container_;
};

}  // namespace BW::Infrastructure::StateMachine
