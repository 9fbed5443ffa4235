#include "servicemenu/DebugSignals.h"

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace BW::ServiceMenu {

void DeclareDebugSignals(engine::Container& container) {
  // Made at its first use, as every binding that is not eager, already knowing both signals.
  container.Bind<engine::SignalBus>().FromFactory([](engine::Container&) {
    auto bus = std::make_shared<engine::SignalBus>();
    bus->DeclareSignal<DebugLevelStartSignal>();
    bus->DeclareSignal<DebugLevelCompleteSignal>();
    return bus;
  });
}

}  // namespace BW::ServiceMenu
