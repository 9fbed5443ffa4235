#include "servicemenu/DebugSignals.h"

#include "engine/di/Container.h"

namespace BW::ServiceMenu {

void DeclareDebugSignals(engine::Container& container) {
  container.DeclareSignal<DebugLevelStartSignal>();
  container.DeclareSignal<DebugLevelCompleteSignal>();
}

}  // namespace BW::ServiceMenu
