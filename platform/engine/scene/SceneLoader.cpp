/*
 * Turns scene loads and unloads into requests and carries them out in the order asked. The public
 * calls check their arguments and pass a Request to Enqueue; Process takes requests from the
 * front, driven by the Tasks ticker or directly by LoadScene outside a frame, and Apply builds or
 * unloads. scenes_ owns the loaded scenes and active_ only points at one of them, so a scene
 * leaving the list must give up the active role before it is freed.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A new loader takes this slot and keeps the one it displaced in previous_, so loaders destroyed
// in reverse order restore each other.
SceneLoader* g_current = nullptr;
}

SceneLoader::SceneLoader(FrameLoop& loop) : loop_(loop) {
  previous_ = g_current;
  g_current = this;
  persistent_.Attach(loop);
  ticker_ = loop.AddTicker(FramePhase::Tasks, [this](const FrameTime&) { Process(true); });
}

SceneLoader::~SceneLoader() {
  // Disconnected first so no tick reaches a loader being torn down. The scenes then go newest
  // first, bypassing Unload, so no SceneUnloaded or ActiveSceneChanged is raised.
  ticker_.Disconnect();
  while (!scenes_.empty()) scenes_.pop_back();
  if (g_current == this) g_current = previous_;
}

SceneLoader* SceneLoader::Current() { return g_current; }

int SceneLoader::Register(std::string name, Builder build) {
  builders_.push_back({std::move(name), std::move(build)});
  return static_cast<int>(builders_.size()) - 1;
}

// Names are not checked for duplicates on registration; a repeated name resolves to its lowest
// index.
int SceneLoader::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < builders_.size(); ++i)
    if (builders_[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene* SceneLoader::GetSceneAt(std::size_t index) const {
  return index < scenes_.size() ? scenes_[index].scene.get() : nullptr;
}

Scene* SceneLoader::GetSceneByName(std::string_view name) const {
  for (const auto& l : scenes_)
    if (l.scene->Name() == name) return l.scene.get();
  return nullptr;
}

std::shared_ptr<SceneOperation> SceneLoader::Enqueue(Request request) {
  request.operation = std::make_shared<SceneOperation>();
  request.madeInFrame = loop_.Time().frameCount;
  request.madeDuringFrame = loop_.InFrame();
  // Taken before the request is moved into the queue; the caller and the queue then share one
  // operation.
  auto op = request.operation;
  requests_.push_back(std::move(request));
  return op;
}

void SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    LogError("SceneLoader: no scene has build index " + std::to_string(buildIndex));
    return;
  }
  Request r;
  r.buildIndex = buildIndex;
  r.mode = mode;
  r.immediate = true;
  Enqueue(std::move(r));
  // Inside a frame the request waits for the Tasks ticker. Outside one it is tried now, but an
  // earlier request still waiting at the front holds it back too.
  if (!loop_.InFrame()) Process(false);
}

void SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    LogError("SceneLoader: no scene is named \"" + std::string(name) + "\"");
    return;
  }
  LoadScene(index, mode);
}

std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    LogError("SceneLoader: no scene has build index " + std::to_string(buildIndex));
    return nullptr;
  }
  Request r;
  r.buildIndex = buildIndex;
  r.mode = mode;
  return Enqueue(std::move(r));
}

std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    LogError("SceneLoader: no scene is named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

// The scene is looked up again when the request is applied, so one that has left the list by then
// simply completes the operation.
std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(Scene& scene) {
  Request r;
  r.load = false;
  r.unload = &scene;
  return Enqueue(std::move(r));
}

std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(int buildIndex) {
  for (auto& l : scenes_)
    if (l.buildIndex == buildIndex) return UnloadSceneAsync(*l.scene);
  return nullptr;
}

std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  return scene ? UnloadSceneAsync(*scene) : nullptr;
}

void SceneLoader::Process(bool fromTicker) {
  // In order; an operation waits at least one frame, and a held activation blocks the ones after it.
  std::size_t done = 0;
  for (; done < requests_.size(); ++done) {
    Request& r = requests_[done];
    const std::uint64_t now = loop_.Time().frameCount;
    // With 10 frames completed, a request made inside the running frame needs a count of 11, so it
    // skips that frame's Tasks phase. One made between frames is ready at 10, in the next Tasks
    // phase.
    const bool ready = r.immediate || (fromTicker && (r.madeDuringFrame ? now > r.madeInFrame : now >= r.madeInFrame));
    if (!ready) break;
    if (!Apply(r)) break;
  }
  // Finished requests leave the queue before any operation completes, so code reacting to a
  // completion does not find them still waiting.
  std::vector<Request> finished(std::make_move_iterator(requests_.begin()),
                                std::make_move_iterator(requests_.begin() + static_cast<std::ptrdiff_t>(done)));
  requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(done));
  for (Request& r : finished) {
    // Set before the result, so whoever resumes from Wait already sees IsDone as true.
    r.operation->done_ = true;
    r.operation->progress_ = 1;
    r.operation->source_.TrySetResult();
  }
}

// Returns false to keep the request at the front for a later pass, true when it can be retired.
bool SceneLoader::Apply(Request& r) {
  if (!r.load) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Loaded& l) { return l.scene.get() == r.unload; });
    if (it != scenes_.end()) Unload(*r.unload);
    return true;
  }
  if (!r.immediate && !r.operation->allowSceneActivation) {
    // Nothing has been built at this point; the whole build runs in the pass that finds the flag
    // on.
    r.operation->progress_ = 0.9f;
    return false;
  }
  // A single load builds the new scene first, so the active scene moves straight from the old to
  // the new one, and the old ones go after.
  Scene& scene = Build(r.buildIndex);
  // Stored before the signals, so their handlers can already read LoadedScene.
  r.operation->scene_ = &scene;
  // An additive load becomes active only when no scene is.
  if (r.mode == LoadSceneMode::Single || !active_) ChangeActive(&scene);
  SceneLoaded(scene, r.mode);
  if (r.mode == LoadSceneMode::Single) {
    // Collected first because Unload erases from scenes_, which would invalidate a loop over it.
    std::vector<Scene*> old;
    for (const auto& l : scenes_)
      if (l.scene.get() != &scene) old.push_back(l.scene.get());
    for (Scene* s : old) Unload(*s);
  }
  return true;
}

// Expects a valid index, which the load calls check before queueing.
Scene& SceneLoader::Build(int buildIndex) {
  const Entry& entry = builders_[static_cast<std::size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(entry.name);
  scene->SetTemplates(templates_);
  if (injector_) scene->SetInjector(injector_);
  scene->Attach(loop_);
  Scene& ref = *scene;
  // Listed before the builder runs, so the builder can find its own scene through the loader.
  // Moving the pointer leaves ref valid.
  scenes_.push_back({std::move(scene), buildIndex});
  if (entry.build) entry.build(ref);
  return ref;
}

void SceneLoader::Unload(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Loaded& l) { return l.scene.get() == &scene; });
  if (it == scenes_.end()) return;
  std::unique_ptr<Scene> owned = std::move(it->scene);
  scenes_.erase(it);
  // Copied because the signal goes out after the scene is freed.
  const std::string name = owned->Name();
  // The oldest remaining scene takes over while the old one is still alive, so handlers receive a
  // usable previous pointer.
  if (active_ == owned.get()) ChangeActive(scenes_.empty() ? nullptr : scenes_.front().scene.get());
  owned.reset();
  SceneUnloaded(name);
}

void SceneLoader::ChangeActive(Scene* scene) {
  if (scene == active_) return;
  Scene* previous = active_;
  active_ = scene;
  ActiveSceneChanged(previous, scene);
}

bool SceneLoader::SetActiveScene(Scene& scene) {
  // The persistent scene is not in scenes_, so it cannot be made active.
  if (!std::any_of(scenes_.begin(), scenes_.end(), [&](const Loaded& l) { return l.scene.get() == &scene; })) return false;
  ChangeActive(&scene);
  return true;
}

// Climbs to the topmost ancestor, so passing a child moves its whole tree; a tree already in the
// persistent scene stays put.
void SceneLoader::DontDestroyOnLoad(Node& root) {
  Node* top = &root;
  while (top->Parent()) top = top->Parent();
  if (&top->GetScene() != &persistent_) top->GetScene().MoveToScene(*top, persistent_);
}

void SceneLoader::UnloadUnusedAssets() { ++unusedUnloads_; }

}  // namespace engine
