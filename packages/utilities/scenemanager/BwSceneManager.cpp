/*
 * Passes scene requests to the engine's current loader and re-announces that loader's
 * notifications through signals of its own. Loads, unloads, pushes and pops go through Loader(),
 * which connects the handlers before the request is made. The stack holds plain pointers to scenes
 * the loader owns, so the unload handler removes those that are gone. BatchAsync influences that
 * same handler through shouldUnloadResources.
 */
#include "utilities/scenemanager/BwSceneManager.h"

#include <stdexcept>

namespace BW::Utilities {

bool BwSceneManager::shouldUnloadResources = true;

namespace {
engine::SceneLoader* g_followed = nullptr;
engine::ConnectionBag g_connections;
// Goes dead with the followed loader's signals, so a new loader at the same address is noticed.
engine::Connection g_liveness;

// The operation is taken by value so that the coroutine keeps it alive after PushSceneAsync has
// returned. The stack pointer stays valid throughout, since the vector is a function-local static
// that is cleared but not replaced.
engine::Task<> PushWhenLoaded(BwSceneManager::Operation operation, std::size_t position,
                              std::vector<engine::Scene*>* stack) {
  auto wait = operation->Wait();
  co_await wait;
  // The loader is asked for again because it may have gone during the wait; without a loader or a
  // scene at that position nothing is pushed.
  if (engine::SceneLoader* loader = engine::SceneLoader::Current())
    if (engine::Scene* scene = loader->GetSceneAt(position)) stack->push_back(scene);
}
}  // namespace

// The three signals are static and separate from the loader's, so a subscriber stays connected
// when the loader is replaced.
engine::Signal<const SceneIdentifier&>& BwSceneManager::SceneLoaded() {
  static engine::Signal<const SceneIdentifier&> signal;
  return signal;
}
engine::Signal<const SceneIdentifier&>& BwSceneManager::SceneUnloaded() {
  static engine::Signal<const SceneIdentifier&> signal;
  return signal;
}
engine::Signal<const SceneIdentifier&, const SceneIdentifier&>& BwSceneManager::ActiveSceneChanged() {
  static engine::Signal<const SceneIdentifier&, const SceneIdentifier&> signal;
  return signal;
}

std::vector<engine::Scene*>& BwSceneManager::Stack() {
  static std::vector<engine::Scene*> stack;
  return stack;
}

engine::SceneLoader& BwSceneManager::Loader() {
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!loader) throw std::logic_error("BwSceneManager: no SceneLoader exists");
  // The address alone is not enough, since a new loader can be built where the old one stood; the
  // connection tells the two apart.
  if (loader != g_followed || !g_liveness.Connected()) {
    // First use with this loader: follow its notifications (a new loader means a new program run
    // in tests, so the stack of the old one is dropped).
    g_connections.Clear();
    Stack().clear();
    g_followed = loader;
    g_liveness = loader->SceneLoaded.Connect(
        [](engine::Scene& scene, engine::LoadSceneMode) { SceneLoaded()(SceneIdentifier(scene)); });
    g_connections += g_liveness;
    g_connections += loader->SceneUnloaded.Connect([loader](const std::string& name) {
      // Entries are only compared by address with the scenes still loaded, not dereferenced, as
      // their scene may be gone. This also drops a pushed scene that was unloaded by name or index
      // instead of being popped. It runs before the announcement, so subscribers see the shortened
      // stack.
      std::erase_if(Stack(), [loader](engine::Scene* s) {
        for (std::size_t i = 0; i < loader->SceneCount(); ++i)
          if (loader->GetSceneAt(i) == s) return false;
        return true;
      });
      if (shouldUnloadResources) loader->UnloadUnusedAssets();
      SceneUnloaded()(SceneIdentifier(name));
    });
    g_connections += loader->ActiveSceneChanged.Connect([](engine::Scene* previous, engine::Scene* current) {
      // A missing previous or current scene is announced as an identifier with an empty name.
      ActiveSceneChanged()(previous ? SceneIdentifier(*previous) : SceneIdentifier(),
                           current ? SceneIdentifier(*current) : SceneIdentifier());
    });
  }
  return *loader;
}

void BwSceneManager::LoadScene(int buildIndex, engine::LoadSceneMode mode) { Loader().LoadScene(buildIndex, mode); }
void BwSceneManager::LoadScene(const SceneIdentifier& scene, engine::LoadSceneMode mode) {
  Loader().LoadScene(scene.Value, mode);
}

BwSceneManager::Operation BwSceneManager::LoadSceneAsync(int buildIndex, engine::LoadSceneMode mode) {
  return Loader().LoadSceneAsync(buildIndex, mode);
}
BwSceneManager::Operation BwSceneManager::LoadSceneAsync(const SceneIdentifier& scene, engine::LoadSceneMode mode) {
  return Loader().LoadSceneAsync(scene.Value, mode);
}
BwSceneManager::Operation BwSceneManager::UnloadSceneAsync(int buildIndex) { return Loader().UnloadSceneAsync(buildIndex); }
BwSceneManager::Operation BwSceneManager::UnloadSceneAsync(const SceneIdentifier& scene) {
  return Loader().UnloadSceneAsync(scene.Value);
}

BwSceneManager::Operation BwSceneManager::PushSceneAsync(const SceneIdentifier& scene) {
  engine::SceneLoader& loader = Loader();
  // The count is taken before the load starts and serves as the new scene's index: with one scene
  // loaded it is 1, and index 1 is looked up once the load is done.
  const std::size_t position = loader.SceneCount();
  Operation operation = loader.LoadSceneAsync(scene.Value, engine::LoadSceneMode::Additive);
  // A null operation has nothing to wait for, so nothing is pushed and the caller gets the null
  // back.
  if (operation) PushWhenLoaded(operation, position, &Stack()).Forget();
  return operation;
}

BwSceneManager::Operation BwSceneManager::PopSceneAsync() {
  // Loader() comes before the stack is examined because it empties the stack when the loader has
  // changed.
  engine::SceneLoader& loader = Loader();
  auto& stack = Stack();
  if (stack.empty()) throw std::out_of_range("BwSceneManager::PopSceneAsync: the scene stack is empty");
  engine::Scene* top = stack.back();
  // The entry goes at once, not when the unload finishes, so a second pop before then takes the
  // next scene down.
  stack.pop_back();
  return loader.UnloadSceneAsync(*top);
}

engine::Task<> BwSceneManager::BatchAsync(std::function<engine::Task<>()> action) {
  shouldUnloadResources = false;
  std::exception_ptr failure;
  try {
    if (action) {
      // The action is a by-value parameter and lives in the coroutine frame, so a lambda's
      // captures stay valid while its task is suspended.
      auto work = action();
      co_await work;
    }
  } catch (...) {
    // The failure is kept until the flag is set again, then rethrown to whoever awaits the batch.
    failure = std::current_exception();
  }
  shouldUnloadResources = true;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace BW::Utilities
