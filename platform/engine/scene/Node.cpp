/*
 * Keeps a node's place in the tree, its active state, its transform and its components in step
 * with one another. Changes run down the tree: a new active state, a dirty mark or a parent notice
 * is passed from a node to its children, while world values are worked out on demand by walking up
 * to the root. Component handlers may change the tree while these walks run, so the loops go by
 * index or over a copy of the child list. State is stored before handlers are called, so they see
 * the new values.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// One counter for all nodes, so a version never repeats along a chain after a reparent.
std::uint64_t g_transformCounter = 0;

// Divides axis by axis and gives 0 where the divisor is 0, which keeps infinities and NaN out of a
// local scale: (2, 4, 6) by (2, 0, 3) gives (1, 0, 2).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
  return out;
}
}  // namespace

Node::Node(Key, Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to switch it off, so it counts as having an active one.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // The result for the children depends only on this flag, so when it does not change the whole
  // subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // While a template is being built only the flags change; no component is told.
  if (live_) {
    // By index: a handler may add components to this node.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      scene_->SetComponentState(c, c.enabled_ && activeInHierarchy_);
    }
  }
  // A handler may reparent children; walk the ones that were here.
  const std::vector<Node*> children = children_;
  // A child that a handler moved away was already refreshed by SetParent under its new parent, so
  // it is passed over.
  for (Node* child : children)
    if (child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the node itself, so this also refuses a node as its own parent.
  if (parent && (parent->scene_ != scene_ || parent->IsChildOf(*this))) {
    LogError("Node::SetParent: \"" + name_ + "\" cannot be moved under \"" + parent->name_ +
             "\" (own subtree or another scene)");
    return;
  }
  // Read before the unlinking, because these walk up through parent_ and would give other values
  // once it changes.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  Node* previous = parent_;
  scene_->Unlink(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    scene_->roots_.push_back(this);
  }

  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      localRotation_ = glm::inverse(parent->Rotation()) * worldRotation;
      // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
      localScale_ = SafeDivide(worldScale, parent->LossyScale());
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Stamped even when the local values stay as they were, since the new ancestors alone can move
  // the node in the world.
  localVersion_ = ++g_transformCounter;
  worldDirty_ = false;  // force the walk below to reach every descendant
  MarkTransformDirty();
  // Handlers run only from here on, when links and transform are both complete. The active state
  // comes first, then the moved subtree's notices, then those of the old and the new parent.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
  NotifyParentChanged();
  if (previous) previous->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
}

void Node::NotifyChildrenChanged() {
  // By index: a handler may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Refers to the component itself, not to its slot in the vector, so it stays valid if a
    // handler's addition makes the vector grow.
    Component& c = *components_[i];
    if (c.live_ && !c.destroyed_) c.OnChildrenChanged();
  }
}

void Node::NotifyParentChanged() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.live_ && !c.destroyed_) c.OnParentChanged();
  }
  const std::vector<Node*> children = children_;
  for (Node* child : children)
    if (child->parent_ == this) child->NotifyParentChanged();
}

std::size_t Node::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts places after the node has been taken out, and is cut to the end of the list.
// With A, B, C, moving A to 1 gives B, A, C, and moving it to 9 gives B, C, A. Roots are reordered
// too, but have no parent to notify.
void Node::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  if (parent_) parent_->NotifyChildrenChanged();
}

void Node::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(list.size());
}

// Takes the first child with a matching name at each level and never goes back to try a second one
// of the same name. Empty parts are skipped, so "/Panel//Ok" finds the same node as "Panel/Ok",
// and an empty path gives this node. Inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const Node* child : current->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

bool Node::IsChildOf(const Node& other) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == &other) return true;
  return false;
}

void Node::SetLocalPosition(const glm::vec3& position) {
  if (localPosition_ == position) return;  // unchanged: keep caches and versions
  localPosition_ = position;
  localVersion_ = ++g_transformCounter;
  MarkTransformDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
  if (localRotation_ == rotation) return;  // unchanged: keep caches and versions
  localRotation_ = rotation;
  localVersion_ = ++g_transformCounter;
  MarkTransformDirty();
}

void Node::SetLocalScale(const glm::vec3& scale) {
  if (localScale_ == scale) return;  // unchanged: keep caches and versions
  localScale_ = scale;
  localVersion_ = ++g_transformCounter;
  MarkTransformDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

// Multiplied up the chain from the quaternions and not taken out of the world matrix, where scale
// is mixed in.
glm::quat Node::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Node::SetPosition(const glm::vec3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Node::SetRotation(const glm::quat& rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Node::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

// The reference is to the cached matrix, whose contents change at the next rebuild; copy it to
// keep an old value.
const glm::mat4& Node::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

// Inverted anew on each call, so keep the result when converting many points.
glm::mat4 Node::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

// The newest stamp on the way to the root. A node stamped 5 under a parent stamped 9 reports 9;
// moved under a parent stamped 3 it is stamped 10 or higher, so the result does not fall back to a
// value seen before.
std::uint64_t Node::TransformVersion() const {
  std::uint64_t version = 0;
  for (const Node* n = this; n; n = n->parent_) version = std::max(version, n->localVersion_);
  return version;
}

void Node::MarkTransformDirty() {
  // A dirty node's descendants are all dirty already (a child cleans only after its parent).
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Node* child : children_) child->MarkTransformDirty();
}

void Node::UpdateWorld() const {
  if (!worldDirty_) return;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  local = glm::scale(local, localScale_);
  // Asking the parent for its matrix cleans the ancestors first, which keeps the rule
  // MarkTransformDirty relies on: no clean node below a dirty one. The local part scales first,
  // then rotates, then translates.
  world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
  worldDirty_ = false;
}

void Node::Attach(std::unique_ptr<Component> component) {
  // A clone arrives with its original's bookkeeping: it starts its own life here.
  component->node_ = this;
  component->destroyRequested_ = false;
  component->enabledAndActive_ = false;
  component->live_ = false;
  component->started_ = false;
  component->destroyed_ = false;
  component->tickSlot_ = static_cast<std::size_t>(-1);
  Component& c = *component;
  components_.push_back(std::move(component));
  // The component is already in the list, so its own handlers can find it through the node. On a
  // node still being built it stays asleep.
  if (live_) scene_->WakeComponent(c);
  NotifyComponentsChanged(&c);
}

void Node::NotifyComponentsChanged(const Component* except) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (&c != except && c.live_ && !c.destroyed_) c.OnComponentsChanged();
  }
}

// --- Component ----------------------------------------------------------------------------------

Scene& Component::GetScene() const { return node_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is live only the switch is stored, and no handler is called.
  if (live_) node_->scene_->SetComponentState(*this, enabled_ && node_->activeInHierarchy_);
}

bool Component::IsDestroyRequested() const { return destroyRequested_ || node_->destroyRequested_; }

}  // namespace engine
