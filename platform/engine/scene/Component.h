#pragma once
// Behaviour attached to a scene node.
//
// Lifecycle, driven by the node's Scene:
//   Awake      once, when the component becomes live: at once for AddComponent on a live node, or,
//              for a template instance, after the whole subtree was built and injected.
//   OnEnable   whenever it becomes enabled while its node is active in the hierarchy (first time
//              right after Awake). Views subscribe here.
//   Start      once, at the start of the first Components phase after its first enable.
//   Update     every Components phase while enabled and active (never in the frame it was added).
//   LateUpdate every LateUpdate phase while enabled and active, after Start ran.
//   OnDisable  when it stops being enabled-and-active, including right before destruction. Views
//              unsubscribe here.
//   OnDestroy  once, when the node (or the component) is freed at the end of the frame.
// Hierarchy notices, for caches that hang on the tree (UI layout, canvas membership):
//   OnParentChanged    the node or an ancestor was moved under another parent.
//   OnChildrenChanged  a child of the node was added, moved among its siblings, or taken away.
//   OnComponentsChanged  another component was added to the node or freed from it.
// A component is owned by its node; never delete one yourself, call Scene::Destroy.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Ref.h"

namespace engine {

class CloneMap;
class Node;
class Scene;

class Component : public Referenceable {
 public:
  Component() = default;
  virtual ~Component() = default;

  // The node this component is attached to; valid for the component's whole life.
  Node& GetNode() const { return *node_; }
  Scene& GetScene() const;

  // The component's own switch.
  bool Enabled() const { return enabled_; }
  // Changes the switch; raises OnEnable/OnDisable when enabled-and-active changes.
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy, and live (not being built or freed).
  bool IsActiveAndEnabled() const { return live_ && enabledAndActive_; }
  // True after Scene::Destroy was asked for this component or its node.
  bool IsDestroyRequested() const;

  // Shortcuts to the node's lookups.
  template <class T>
  T* GetComponent() const;

  // A copy of this component for Scene::Clone, or nullptr when it cannot be copied (the default;
  // derive from CloneableComponent<T> to allow it). The copy is not attached to any node.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on a copy once Scene::Clone has copied the whole subtree, before injection and Awake:
  // point what the original held inside its subtree at the copies (see CloneMap).
  virtual void RemapReferences(const CloneMap& /*map*/) {}

  // A checked reference to this component as its own type.
  template <class T>
  Ref<T> GetRef() {
    return Ref<T>(Anchor(), static_cast<T*>(this));
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(const FrameTime& /*time*/) {}
  virtual void LateUpdate(const FrameTime& /*time*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged() {}
  virtual void OnComponentsChanged() {}

 private:
  friend class Node;
  friend class Scene;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool enabledAndActive_ = false;  // last state announced through OnEnable/OnDisable
  bool live_ = false;              // Awake ran
  bool started_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;         // OnDestroy ran
  std::size_t tickSlot_ = static_cast<std::size_t>(-1);  // index in the scene's tick list
};

// A component copied member by member by Scene::Clone. Pointers it holds are copied as they are
// (a copy still refers to what the original referred to) unless RemapReferences moves them.
template <class T>
class CloneableComponent : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace engine
