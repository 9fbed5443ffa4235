/*
 * Turns a weakly held container into an Injector that passes it, with the Instantiate arguments,
 * to each injectable component it is called on.
 */
#include "engine/scene/Injection.h"

#include "engine/core/Log.h"

namespace engine {

Injector ContainerInjector(std::weak_ptr<Container> container) {
  return [container = std::move(container)](Component& component, const InstantiateArgs& args) {
    auto* injectable = dynamic_cast<IInjectable*>(&component);
    if (!injectable) return;
    // The locked pointer keeps the container alive until Inject returns.
    auto alive = container.lock();
    if (!alive) {
      LogError("Scene injection: the container is gone; \"" + component.GetNode().Name() + "\" is not injected");
      return;
    }
    injectable->Inject(*alive, args);
  };
}

}  // namespace engine
