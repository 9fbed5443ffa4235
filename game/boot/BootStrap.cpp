/*
 * Enters the boot state on the injected state machine, or logs an error and does nothing when none
 * was injected.
 */
#include "boot/BootStrap.h"

#include "boot/BootState.h"
#include "utilities/logging/DevLog.h"

namespace BW::Infrastructure::StateMachine {

void BootStrap::RunGame() {
  if (!stateMachine_) {
    Utilities::DevLog::Error("BootStrap has no state machine: the scene was not injected from the project container");
    return;
  }
  stateMachine_->Enter<GameStates::BootState>();
}

}  // namespace BW::Infrastructure::StateMachine
