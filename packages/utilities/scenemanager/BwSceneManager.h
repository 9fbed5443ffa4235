#pragma once
// Scene loading for game code, over the engine's SceneLoader: loads by build index, identifier or
// enumeration, a stack of additively pushed scenes, and batches that hold back the freeing of
// unused assets until a later unload outside the batch.
//
// On first use it follows the loader's notifications: every unload frees unused assets (unless a
// batch is running) and is then announced; loads and active-scene changes are announced by name.

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/SceneLoader.h"
#include "utilities/scenemanager/SceneIdentifier.h"

namespace BW::Utilities {

class BwSceneManager {
 public:
  BwSceneManager() = delete;

  using Operation = std::shared_ptr<engine::SceneOperation>;

  static bool shouldUnloadResources;

  static void LoadScene(int buildIndex, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  static void LoadScene(const SceneIdentifier& scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  // T is an enumeration whose value is the scene's build index.
  template <class T>
    requires std::is_enum_v<T>
  static void LoadScene(T scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
    LoadScene(static_cast<int>(scene), mode);
  }

  static Operation LoadSceneAsync(int buildIndex, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  static Operation LoadSceneAsync(const SceneIdentifier& scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  template <class T>
    requires std::is_enum_v<T>
  static Operation LoadSceneAsync(T scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
    return LoadSceneAsync(static_cast<int>(scene), mode);
  }
  static Operation UnloadSceneAsync(int buildIndex);
  static Operation UnloadSceneAsync(const SceneIdentifier& scene);
  template <class T>
    requires std::is_enum_v<T>
  static Operation UnloadSceneAsync(T scene) {
    return UnloadSceneAsync(static_cast<int>(scene));
  }

  // Loads additively and, once loaded, pushes the new scene on the stack.
  static Operation PushSceneAsync(const SceneIdentifier& scene);
  // Unloads the top of the stack; throws std::out_of_range when the stack is empty.
  static Operation PopSceneAsync();
  // Runs `action` with the freeing of unused assets held back, and restores it after, also when
  // the action fails.
  static engine::Task<> BatchAsync(std::function<engine::Task<>()> action);
  static std::size_t StackSize() { return Stack().size(); }

  static engine::Signal<const SceneIdentifier&>& SceneLoaded();
  static engine::Signal<const SceneIdentifier&>& SceneUnloaded();
  static engine::Signal<const SceneIdentifier&, const SceneIdentifier&>& ActiveSceneChanged();

 private:
  static engine::SceneLoader& Loader();
  static std::vector<engine::Scene*>& Stack();
};

}  // namespace BW::Utilities
