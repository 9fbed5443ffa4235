#pragma once
// A scene: owns its nodes and drives their components from the frame loop.
//
// Attached to a FrameLoop, the scene runs Start then Update in FramePhase::Components, LateUpdate in
// FramePhase::LateUpdate and frees what Destroy asked for in FramePhase::EndOfFrame. Components
// added during a frame are first updated in the next frame. Destroy is always deferred, so code may
// destroy a node from inside a callback (a tween's completion, a signal handler, its own Update);
// the node and its components stay valid until the end of the frame, reporting IsDestroyRequested,
// but they are not updated again.
//
// Templates: a template is a C++ function registered by resource path ("UI/Popups/ShopPopup") that
// builds a subtree under a root node it is handed. Instantiate builds it with lifecycle calls held
// back, then runs the injector (the DI hook) on every component, then wakes and enables the
// subtree, so injection always happens before the first OnEnable.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// Extra arguments handed to a template and to the injector (a model for the view, say).
class InstantiateArgs {
 public:
  InstantiateArgs() = default;
  template <class... A>
  explicit InstantiateArgs(A&&... args) {
    (values_.emplace_back(std::forward<A>(args)), ...);
  }
  // First argument whose type is exactly T, or nullptr.
  template <class T>
  const T* Find() const {
    for (const auto& v : values_)
      if (const T* t = std::any_cast<T>(&v)) return t;
    return nullptr;
  }
  const std::vector<std::any>& Values() const { return values_; }
  bool Empty() const { return values_.empty(); }

 private:
  std::vector<std::any> values_;
};

// Builds a template's content under `root` (already named after the last part of the path).
using TemplateBuilder = std::function<void(Node& root, const InstantiateArgs& args)>;

// Template functions by resource path. Shared by every scene of the program.
class TemplateRegistry {
 public:
  // Registers or replaces the builder for a path.
  void Register(std::string path, TemplateBuilder builder);
  bool Has(std::string_view path) const;
  // The builder, or nullptr when none is registered.
  const TemplateBuilder* Find(std::string_view path) const;
  std::vector<std::string> Paths() const;

 private:
  std::unordered_map<std::string, TemplateBuilder> builders_;
};

// Called on every component of a freshly built subtree before it wakes (the DI step).
using Injector = std::function<void(Component& component, const InstantiateArgs& args)>;

class Scene {
  // First member: destroyed last, after the nodes whose components may still reach it.
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;

 public:
  explicit Scene(std::string name = "Scene");
  // Frees every node (OnDisable, then OnDestroy) and detaches from the loop.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }

  // Ticks this scene on the loop's phases until Detach or destruction. One loop at a time.
  void Attach(FrameLoop& loop);
  void Detach();
  // The loop the scene ticks on, or nullptr.
  FrameLoop* Loop() const { return loop_; }

  void SetTemplates(std::shared_ptr<TemplateRegistry> templates) { templates_ = std::move(templates); }
  const std::shared_ptr<TemplateRegistry>& Templates() const { return templates_; }
  void SetInjector(Injector injector) { injector_ = std::move(injector); }

  // --- building ---------------------------------------------------------------------------------
  // A new empty, active node under `parent` (nullptr: a root).
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // Builds the template registered at `path` under `parent`; nullptr (and a logged error) when no
  // template has that path.
  Node* Instantiate(std::string_view path, Node* parent = nullptr, const InstantiateArgs& args = {});
  // Builds an unregistered template.
  Node& Instantiate(const TemplateBuilder& build, std::string name, Node* parent = nullptr,
                    const InstantiateArgs& args = {});

  // Copies `source` and its subtree under `parent`: names, active flags, local transforms and
  // every component that can be copied (Component::Clone); others are left out with a warning.
  // Copies that point into the subtree are moved onto the copies (Component::RemapReferences).
  // Built, injected and woken like a template instance.
  Node& Clone(const Node& source, Node* parent = nullptr, const InstantiateArgs& args = {});

  // --- destruction ------------------------------------------------------------------------------
  // Frees the node and its subtree at the end of the frame (the next FlushDestroyed). Asking twice
  // is harmless; asking through a scene that does not own it is refused (logged).
  void Destroy(Node& node);
  void Destroy(Component& component);
  // Frees now. Not allowed from inside this scene's callbacks (logged, falls back to Destroy).
  void DestroyImmediate(Node& node);
  // Frees everything Destroy asked for; FramePhase::EndOfFrame calls it.
  void FlushDestroyed();

  // Moves a root node and its subtree into `target` as a root there (objects that outlive a scene
  // change). Components keep their state; they tick with the target from its next phase.
  void MoveToScene(Node& root, Scene& target);

  // --- lookups ----------------------------------------------------------------------------------
  const std::vector<Node*>& Roots() const { return roots_; }
  std::size_t NodeCount() const { return nodes_.size(); }
  // Node by path from a root ("Canvas/Popups"); nullptr when missing.
  Node* Find(std::string_view path) const;
  // Every node, parents before children, inactive included.
  void ForEachNode(const std::function<void(Node&)>& visit) const;
  // Every component of type T in the scene, in hierarchy order.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Node* root : roots_) root->CollectInChildren(out, includeInactive);
    return out;
  }

  // --- ticking (the loop calls these; tests without a loop may too) ----------------------------
  void RunComponents(const FrameTime& time);
  void RunLateUpdate(const FrameTime& time);
  bool Ticking() const { return ticking_; }

  // Raised after a node was created or instantiated (its subtree complete and awake).
  Signal<Node&> NodeAdded;

  // State a subsystem keeps per scene rather than per program (the UI's input focus, say): made
  // on first use, freed after the scene's nodes.
  template <class T>
  T& Extension() {
    std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class Node;
  friend class Component;

  struct Pending {
    Ref<Node> node;
    bool injected = false;
  };

  Node& NewNode(std::string name, Node* parent);
  void Inject(Node& node, const InstantiateArgs& args);
  void WakeComponent(Component& component);
  void SetComponentState(Component& component, bool enabledAndActive);
  void RequestDestroy(Node& node);
  void FreeNode(Node& node);
  void DisableSubtree(Node& node);
  void DestroySubtree(Node& node);
  void FreeComponent(Component& component);
  void Unlink(Node& node);
  void AddTick(Component& component);
  void RemoveTick(Component& component);
  void SqueezeTicks();
  void Adopt(std::unique_ptr<Node> node);

  std::string name_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
  std::vector<Component*> ticks_;  // components in update order; nullptr holes squeezed at frame end
  std::size_t tickHoles_ = 0;
  std::vector<Pending> pending_;   // nodes built by a template, not yet awake
  std::vector<Ref<Node>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  int building_ = 0;  // > 0 while a template builds: lifecycle calls are held back
  bool ticking_ = false;
  bool freeing_ = false;
  int callbacks_ = 0;  // > 0 inside Awake, OnEnable or OnDisable
  std::shared_ptr<TemplateRegistry> templates_;
  Injector injector_;
  FrameLoop* loop_ = nullptr;
  ConnectionBag tickers_;
};

}  // namespace engine
