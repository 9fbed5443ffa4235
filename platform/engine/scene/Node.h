#pragma once
// A scene node: a name, an active flag, a place in the hierarchy, a transform and components.
//
// Coordinates are left-handed with y up: +x is right, +z is forward, and a positive rotation about
// +y turns +z toward +x. Rotations are unit quaternions; Euler angles are degrees applied z, then x,
// then y (see engine/scene/Math.h). The world matrix is cached and rebuilt on demand after a change
// of this node or an ancestor.
//
// Nodes are owned by their Scene (Scene::CreateNode, Scene::Instantiate) and freed at the end of the
// frame after Scene::Destroy. Hold a Ref<Node> (GetRef) where a node may be freed under you.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Scene;

class Node : public Referenceable {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Only a Scene can make the key; use Scene::CreateNode.
  Node(Key, Scene& scene, std::string name);
  ~Node();

  // --- identity -------------------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }
  Ref<Node> GetRef() const { return Ref<Node>(Anchor(), const_cast<Node*>(this)); }

  // --- active flag ----------------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Raises OnEnable/OnDisable on this subtree's components whose state changes.
  void SetActive(bool active);
  // True after Scene::Destroy was asked for this node or an ancestor.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // --- hierarchy ------------------------------------------------------------------------------
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Moves this node under `parent` (nullptr: a root of its scene), appended after its siblings.
  // With worldPositionStays the world position, rotation and scale are kept. A node cannot be moved
  // under itself or a descendant (logged, ignored).
  void SetParent(Node* parent, bool worldPositionStays = true);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Descendant by a slash-separated path of names ("Panel/Buttons/Ok"); nullptr when missing.
  Node* Find(std::string_view path) const;
  // True when this is `other` or below it.
  bool IsChildOf(const Node& other) const;

  // --- transform ------------------------------------------------------------------------------
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // World scale ignoring rotation and skew, like a "lossy" scale.
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  // Counts transform changes of this node and its ancestors; views cache against it.
  std::uint64_t TransformVersion() const;

  // --- components -----------------------------------------------------------------------------
  // Adds a component built from args. On a live, active node it wakes and enables at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // Adds a component made elsewhere (a clone). Not attached to any node yet; nullptr is ignored.
  Component* AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // First component of type T (or derived) on this node, destroyed-requested ones skipped.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
  }
  // Depth-first, this node first; inactive nodes only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Node* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void MarkTransformDirty();
  // Hierarchy notices to live components (see Component.h).
  void NotifyChildrenChanged();
  void NotifyParentChanged();
  void NotifyComponentsChanged(const Component* except);
  void UpdateWorld() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    for (Node* child : children_) child->CollectInChildren(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // lifecycle calls allowed (false while a template is being built)
  bool destroyRequested_ = false;
  std::size_t storageIndex_ = 0;  // slot in the scene's node storage

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  std::uint64_t localVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

}  // namespace engine
