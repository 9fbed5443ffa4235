#pragma once
// Turning a name into a live screen or popup. The element's template is the one registered at
// "UI/Screens/<name>" or "UI/Popups/<name>" on the scene's template registry, and its root must carry
// the requested BaseUiSpawned type. Inside the spawn call the element is created under its parent
// (the given one while it lives, else the default of its kind), injected, enabled (its fade-in
// starts), named, and handed to the callback.
//
// A missing template or a root without the component is a UiSpawnError with the message
// "Popup prefab not found: <path>" or "Instance component not found: <type>"; nothing is left in
// the scene either way.

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/di/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "ui/BaseUiSpawned.h"

namespace BW::Ui::UiSpawn {

class UiSpawnError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which component an element's root must carry, for the type check and the message.
struct UiElementType {
  std::string name;
  BaseUiSpawned* (*find)(engine::Node& root) = nullptr;

  template <class T>
  static UiElementType Of() {
    static_assert(std::is_base_of_v<BaseUiSpawned, T>, "T must derive from BaseUiSpawned");
    return {engine::TypeName<T>(), [](engine::Node& root) -> BaseUiSpawned* { return root.GetComponent<T>(); }};
  }
};

// Receives the new element before anyone registers it.
using SpawnCallback = std::function<void(BaseUiSpawned&)>;

template <class T>
SpawnCallback TypedCallback(std::function<void(T&)> callback) {
  if (!callback) return {};
  return [callback = std::move(callback)](BaseUiSpawned& element) { callback(static_cast<T&>(element)); };
}

class IScreenSpawnService {
 public:
  virtual ~IScreenSpawnService() = default;
  virtual BaseUiSpawned& SpawnScreen(const std::string& screenName, engine::Ref<engine::Node> parent,
                                     const UiElementType& type, const SpawnCallback& onScreenSpawned) = 0;

  template <class T = BaseUiSpawned>
  T& SpawnScreen(const std::string& screenName, engine::Ref<engine::Node> parent = {},
                 std::function<void(T&)> onScreenSpawned = {}) {
    return static_cast<T&>(
        SpawnScreen(screenName, parent, UiElementType::Of<T>(), TypedCallback<T>(std::move(onScreenSpawned))));
  }
};

class IPopupSpawnService {
 public:
  virtual ~IPopupSpawnService() = default;
  virtual BaseUiSpawned& SpawnPopup(const std::string& popupName, engine::Ref<engine::Node> parent,
                                    const UiElementType& type, const SpawnCallback& onPopupSpawned) = 0;

  template <class T = BaseUiSpawned>
  T& SpawnPopup(const std::string& popupName, engine::Ref<engine::Node> parent = {},
                std::function<void(T&)> onPopupSpawned = {}) {
    return static_cast<T&>(
        SpawnPopup(popupName, parent, UiElementType::Of<T>(), TypedCallback<T>(std::move(onPopupSpawned))));
  }
};

}  // namespace BW::Ui::UiSpawn
