#pragma once
// Loads the game scene as the single scene, holds its activation until it has loaded (progress
// 0.9), settles the boot A/B tests, lets it activate and enters the game loop at once, before the
// scene's own components start. A failure of the A/B tests is logged and the scene activates.

#include <memory>
#include <string>

#include "boot/BootAbTests.h"
#include "boot/GameStates.h"
#include "engine/async/Task.h"
#include "engine/scene/SceneLoader.h"

namespace BW::Infrastructure::StateMachine {
class GameStateMachine;
}

namespace BW::Infrastructure::StateMachine::GameStates {

class LoadLevelState final : public IPayloadedState<std::string> {
 public:
  static constexpr float kLoadedProgress = 0.9f;

  LoadLevelState(std::shared_ptr<GameStateMachine> stateMachine, std::shared_ptr<Boot::IBootAbTests> abTests,
                 std::shared_ptr<engine::SceneLoader> scenes);

  // Starts the loading and returns at once.
  void Enter(std::string sceneName) override;
  void Exit() override {}

  engine::Task<> LoadSceneAsync(std::string sceneName);
  // The loading operation once the scene is ready to activate; nullptr for a scene that cannot load.
  engine::Task<std::shared_ptr<engine::SceneOperation>> PreloadScene(std::string sceneName);
  static void CompleteSceneLoading(engine::SceneOperation& operation) { operation.allowSceneActivation = true; }

  const engine::Task<>& Loading() const { return loading_; }

 private:
  GameStateMachine* stateMachine_;
  std::shared_ptr<Boot::IBootAbTests> abTests_;
  std::shared_ptr<engine::SceneLoader> scenes_;
  engine::Task<> loading_;
};

// The game runs; nothing leaves this state.
class GameLoopState final : public IState {
 public:
  explicit GameLoopState(std::shared_ptr<GameStateMachine> stateMachine) : stateMachine_(stateMachine.get()) {}
  void Enter() override {}
  void Exit() override {}

 private:
  [[maybe_unused]] GameStateMachine* stateMachine_;
};

}  // namespace BW::Infrastructure::StateMachine::GameStates
