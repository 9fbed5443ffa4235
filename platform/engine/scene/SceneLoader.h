#pragma once
// The loaded scenes: built by name or build index from registered C++ builders, one active scene,
// single or additive loads, and a persistent scene for objects that outlive scene changes.
//
// Loads and unloads change the scene list at one point of the frame, FramePhase::Tasks, where no
// scene is iterating its components (so a component may load a scene that unloads its own).
// Outside a frame (boot, tests) LoadScene applies at once. Asynchronous operations finish in the
// Tasks phase of a later frame; a load whose allowSceneActivation is off stops at progress 0.9
// until it is turned on.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The handle of an asynchronous load or unload.
class SceneOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return progress_; }
  bool allowSceneActivation = true;
  // Completes when the operation is done.
  Task<> Wait() const { return source_.Task(); }
  // The scene loaded (loads), or nullptr.
  Scene* LoadedScene() const { return scene_; }

 private:
  friend class SceneLoader;
  bool done_ = false;
  float progress_ = 0;
  Scene* scene_ = nullptr;
  TaskCompletionSource<> source_;
};

class SceneLoader {
 public:
  using Builder = std::function<void(Scene& scene)>;

  explicit SceneLoader(FrameLoop& loop);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The live loader (the first built and still alive); nullptr when none.
  static SceneLoader* Current();

  // Given to every scene this loader builds.
  void SetTemplates(std::shared_ptr<TemplateRegistry> templates) { templates_ = std::move(templates); }
  void SetInjector(Injector injector) { injector_ = std::move(injector); }

  // Registers a scene; returns its build index (registration order from 0).
  int Register(std::string name, Builder build);
  int SceneCountInBuildSettings() const { return static_cast<int>(builders_.size()); }
  // -1 when no scene has that name.
  int BuildIndexOf(std::string_view name) const;

  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr (and a logged error) for an unknown scene.
  std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first loaded scene with that build index or name, or that scene; nullptr when none.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);

  // Loaded scenes in load order (the persistent scene not included).
  std::size_t SceneCount() const { return scenes_.size(); }
  Scene* GetSceneAt(std::size_t index) const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* ActiveScene() const { return active_; }
  bool SetActiveScene(Scene& scene);
  // Where objects that outlive scene changes live; never unloaded.
  Scene& PersistentScene() { return persistent_; }
  // Moves a root node to the persistent scene.
  void DontDestroyOnLoad(Node& root);

  // Frees assets nothing refers to. We build assets in code and share them by pointer, so there is
  // nothing to scan; the call is counted and announced for the code that relies on it.
  void UnloadUnusedAssets();
  int UnusedAssetsUnloadCount() const { return unusedUnloads_; }

  Signal<Scene&, LoadSceneMode> SceneLoaded;
  // The name of a scene just unloaded.
  Signal<const std::string&> SceneUnloaded;
  // Previous and new active scene (either may be nullptr).
  Signal<Scene*, Scene*> ActiveSceneChanged;

 private:
  struct Request {
    bool load = true;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* unload = nullptr;
    std::shared_ptr<SceneOperation> operation;
    std::uint64_t madeInFrame = 0;  // frames completed when it was asked for
    bool madeDuringFrame = false;
    bool immediate = false;
  };
  struct Loaded {
    std::unique_ptr<Scene> scene;
    int buildIndex = -1;
  };

  void Process(bool fromTicker);
  bool Apply(Request& request);
  Scene& Build(int buildIndex);
  void Unload(Scene& scene);
  void ChangeActive(Scene* scene);
  std::shared_ptr<SceneOperation> Enqueue(Request request);

  FrameLoop& loop_;
  struct Entry {
    std::string name;
    Builder build;
  };
  std::vector<Entry> builders_;
  std::vector<Loaded> scenes_;
  std::vector<Request> requests_;
  Scene persistent_{"DontDestroyOnLoad"};
  Scene* active_ = nullptr;
  std::shared_ptr<TemplateRegistry> templates_;
  Injector injector_;
  int unusedUnloads_ = 0;
  ScopedConnection ticker_;
  SceneLoader* previous_ = nullptr;
};

}  // namespace engine
