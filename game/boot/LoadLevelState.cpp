/*
 * Runs the scene load as one coroutine. Enter starts it and returns, PreloadScene hands back the
 * operation with its activation held, and LoadSceneAsync applies the A/B tests, releases the
 * activation and moves the state machine on. A scene that gives no operation ends the coroutine
 * early, so GameLoopState is not entered.
 */
#include "boot/LoadLevelState.h"

#include "boot/GameStateMachine.h"
#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"

namespace BW::Infrastructure::StateMachine::GameStates {

// Keeps a raw pointer, not a share, so the state machine must outlive a running load.
LoadLevelState::LoadLevelState(std::shared_ptr<GameStateMachine> stateMachine, std::shared_ptr<Boot::IBootAbTests> abTests,
                               std::shared_ptr<engine::SceneLoader> scenes)
    : stateMachine_(stateMachine.get()), abTests_(std::move(abTests)), scenes_(std::move(scenes)) {}

void LoadLevelState::Enter(std::string sceneName) {
  loading_ = LoadSceneAsync(std::move(sceneName));
  loading_.Forget();
}

engine::Task<std::shared_ptr<engine::SceneOperation>> LoadLevelState::PreloadScene(std::string sceneName) {
  std::shared_ptr<engine::SceneOperation> operation = scenes_->LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  if (!operation) co_return nullptr;
  operation->allowSceneActivation = false;
  // Waits for 0.9 and not 1, because activation is still held here. The lambda's own shared_ptr
  // copy keeps the operation alive from frame to frame.
  auto loaded = engine::WaitWhile([operation] { return operation->Progress() < kLoadedProgress; });
  co_await loaded;
  co_return operation;
}

engine::Task<> LoadLevelState::LoadSceneAsync(std::string sceneName) {
  auto preload = PreloadScene(sceneName);
  const std::shared_ptr<engine::SceneOperation> operation = co_await preload;
  if (!operation) {
    Utilities::DevLog::Error("The scene " + sceneName + " cannot be loaded");
    co_return;
  }
  // A broken test must not keep the game behind the splash: the scene activates without it.
  try {
    abTests_->Apply();
  } catch (const std::exception& error) {
    Utilities::DevLog::Error("Boot A/B tests failed, the game scene activates without them: " +
                             Utilities::ExceptionText(error));
  }
  operation->allowSceneActivation = true;
  stateMachine_->Enter<GameLoopState>();
}

}  // namespace BW::Infrastructure::StateMachine::GameStates
