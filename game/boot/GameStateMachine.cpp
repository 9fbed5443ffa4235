/*
 * Registers the boot, loading and game loop states with the machine; none of them is entered here.
 */
#include "boot/GameStateMachine.h"

#include "boot/BootState.h"
#include "boot/LoadLevelState.h"

namespace BW::Infrastructure::StateMachine {

void GameStateMachine::Initialize() {
  AddState<GameStates::BootState>();
  AddState<GameStates::LoadLevelState>();
  AddState<GameStates::GameLoopState>();
}

}  // namespace BW::Infrastructure::StateMachine
