#pragma once
// The seam between scenes and the DI container.
//
// A template's components receive their services before they first wake: Scene::Instantiate runs
// the scene's Injector on each of them. ContainerInjector is that injector for a Container: it hands
// the container and the Instantiate arguments to every component that implements IInjectable.
// AddComponentFromContainer builds a component by the container's constructor convention instead
// (extra arguments first, then std::shared_ptr<U> or Container& parameters it resolves).

#include <memory>
#include <utility>

#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// A component that takes its dependencies after construction, before its first Awake.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  // Called once per instantiation, before Awake/OnEnable of any component of the template.
  virtual void Inject(Container& container, const InstantiateArgs& args) = 0;
};

// An Injector over `container`, held weakly (a scene's container may go first at shutdown; then
// nothing is injected and an error is logged).
Injector ContainerInjector(std::weak_ptr<Container> container);

// Adds T to `node`, its constructor fed with `extra` and then services resolved from `container`.
template <class T, class... Extra>
T& AddComponentFromContainer(Node& node, Container& container, Extra&&... extra) {
  constexpr int arity = detail::AutoArity<T, detail::kMaxAutoArgs, Extra&&...>();
  static_assert(arity >= 0, "T needs a constructor taking the extra arguments, then services");
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> T& {
    return node.AddComponent<T>(std::forward<Extra>(extra)..., detail::AutoArgAt<I>{&container}...);
  }(std::make_index_sequence<static_cast<std::size_t>(arity)>{});
}

}  // namespace engine
