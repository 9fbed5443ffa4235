#pragma once
// The boot scene's one component: starts the application state machine when the engine starts it.

#include <memory>

#include "boot/GameStateMachine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"

namespace BW::Infrastructure::StateMachine {

class BootStrap final : public engine::Component, public engine::IInjectable {
 public:
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    Construct(container.Resolve<GameStateMachine>());
  }
  void Construct(std::shared_ptr<GameStateMachine> stateMachine) { stateMachine_ = std::move(stateMachine); }
  // Enters the boot state.
  void RunGame();

 private:
  void Start() override { RunGame(); }
  std::shared_ptr<GameStateMachine> stateMachine_;
};

}  // namespace BW::Infrastructure::StateMachine
