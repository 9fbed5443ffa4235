/*
 * The non-template ends of the bus: Fire logs here when nobody listens, and ChannelOf throws here
 * for undeclared signals.
 */
#include "engine/di/SignalBus.h"

#include "engine/core/Log.h"

namespace engine {

void SignalBus::LogUnheard(const std::string& signalName) {
  LogInfo("SignalBus: " + signalName + " fired with no subscriber");
}

void SignalBus::ThrowUndeclared(const std::string& signalName) {
  throw ContainerError("SignalBus: signal " + signalName + " is not declared");
}

}  // namespace engine
