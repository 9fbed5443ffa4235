/*
 * Owns a tree of nodes and takes their components from waking through ticking to freeing. New
 * nodes go through NewNode; while a template builds they wait in pending_, and the outermost
 * Instantiate wakes them together. Waking puts a component on ticks_, which the two run phases
 * walk by index. Destruction is split in two: Destroy marks and queues, then FlushDestroyed runs
 * the callbacks and releases the memory. The building_, ticking_, freeing_ and callbacks_ states
 * tell DestroyImmediate when releasing at once would pull objects from under a running loop or
 * callback.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"

namespace engine {

namespace {
// Marks the scene as iterating its components, so nothing is freed under the loop.
struct TickingScope {
  explicit TickingScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag on the way out even when a component's callback throws, so later flushes are
  // not blocked.
  ~TickingScope() { flag_ = false; }
  TickingScope(const TickingScope&) = delete;
  TickingScope& operator=(const TickingScope&) = delete;
  bool& flag_;
};
}  // namespace

// --- TemplateRegistry ---------------------------------------------------------------------------

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
  builders_[std::move(path)] = std::move(builder);
}

bool TemplateRegistry::Has(std::string_view path) const { return Find(path) != nullptr; }

// The result points at the stored builder, so a later Register for the same path changes what it
// points at.
const TemplateBuilder* TemplateRegistry::Find(std::string_view path) const {
  auto it = builders_.find(std::string(path));
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Paths() const {
  std::vector<std::string> out;
  out.reserve(builders_.size());
  for (const auto& [path, builder] : builders_) out.push_back(path);
  // The map has no defined order; sorting gives callers a stable list.
  std::sort(out.begin(), out.end());
  return out;
}

// --- Scene --------------------------------------------------------------------------------------

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Detaching first keeps the loop from ticking a scene that is going away. With freeing_ set, a
// DestroyImmediate made by an OnDestroy turns into a queued request and FlushDestroyed returns at
// once, so FreeNode is not entered twice for one node.
Scene::~Scene() {
  Detach();
  ticking_ = false;
  freeing_ = true;
  // Roots one by one: an OnDestroy may still create or destroy nodes.
  while (!roots_.empty()) FreeNode(*roots_.back());
  freeing_ = false;
}

// The tickers capture this scene's address, so they must not outlive it. Dropping the old ones
// first also means that attaching twice does not tick twice per frame.
void Scene::Attach(FrameLoop& loop) {
  Detach();
  loop_ = &loop;
  tickers_ += loop.AddTicker(FramePhase::Components, [this](const FrameTime& t) { RunComponents(t); });
  tickers_ += loop.AddTicker(FramePhase::LateUpdate, [this](const FrameTime& t) { RunLateUpdate(t); });
  tickers_ += loop.AddTicker(FramePhase::EndOfFrame, [this](const FrameTime&) { FlushDestroyed(); });
}

void Scene::Detach() {
  tickers_.Clear();
  loop_ = nullptr;
}

Node& Scene::NewNode(std::string name, Node* parent) {
  if (parent && &parent->GetScene() != this) {
    LogError("Scene::CreateNode: parent \"" + parent->Name() + "\" belongs to another scene; made a root");
    parent = nullptr;
  }
  auto owned = std::make_unique<Node>(Node::Key{}, *this, std::move(name));
  Node& node = *owned;
  // Read before the push, so it equals the slot the node is about to take. FreeNode and
  // MoveToScene rely on it to find the owning pointer without a search.
  node.storageIndex_ = nodes_.size();
  nodes_.push_back(std::move(owned));
  node.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&node);
    node.activeInHierarchy_ = parent->activeInHierarchy_;
    // A child made under a dying parent is dying too: it goes when the parent is freed, and a
    // separate Destroy on it returns early.
    node.destroyRequested_ = parent->destroyRequested_;
  } else {
    roots_.push_back(&node);
  }
  if (building_ > 0) {
    // Held as a Ref, which reads as nullptr if the node is freed before its turn to wake.
    pending_.push_back({node.GetRef(), false});
  } else {
    node.live_ = true;
  }
  if (parent) parent->NotifyChildrenChanged();
  return node;
}

// NodeAdded is skipped for nodes made inside a template, because they are not awake yet; the
// outermost Instantiate raises it once, for its root.
Node& Scene::CreateNode(std::string name, Node* parent) {
  Node& node = NewNode(std::move(name), parent);
  if (node.live_) NodeAdded(node);
  return node;
}

Node* Scene::Instantiate(std::string_view path, Node* parent, const InstantiateArgs& args) {
  const TemplateBuilder* build = templates_ ? templates_->Find(path) : nullptr;
  if (!build) {
    LogError("Scene::Instantiate: no template is registered at \"" + std::string(path) + "\"");
    return nullptr;
  }
  const auto slash = path.rfind('/');
  // Keeps the part after the last slash: "UI/Popups/ShopPopup" names the node "ShopPopup", and a
  // path without a slash is used whole.
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // Copy: the builder may register more templates and move the map's storage.
  const TemplateBuilder builder = *build;
  return &Instantiate(builder, std::move(name), parent, args);
}

Node& Scene::Instantiate(const TemplateBuilder& build, std::string name, Node* parent,
                         const InstantiateArgs& args) {
  // Marks where this call's nodes begin in pending_. If an outer template has made 3 nodes when it
  // nests another, the inner call starts at 3 and injects from there; the outer loop later starts
  // at its own mark and skips those entries.
  const std::size_t first = pending_.size();
  ++building_;
  struct Guard {
    int& depth;
    ~Guard() { --depth; }
  };
  Node* root = nullptr;
  {
    Guard guard{building_};
    root = &NewNode(std::move(name), parent);
    Ref<Node> rootRef = root->GetRef();
    if (build) build(*root, args);
    // A nested Instantiate already injected its own nodes with its own arguments.
    for (std::size_t i = first; i < pending_.size(); ++i) {
      if (pending_[i].injected) continue;
      // Set before the injector runs, and the entry is looked up again by index, because an
      // injector that creates nodes can make pending_ reallocate.
      pending_[i].injected = true;
      if (Node* n = pending_[i].node.Get()) Inject(*n, args);
    }
    if (!rootRef) throw std::logic_error("Scene::Instantiate: the template freed its own root");
  }
  // The guard has already lowered the depth, so a value above zero means an enclosing template is
  // still building and will wake these nodes itself.
  if (building_ > 0) return *root;

  // Outermost template done: everything it built wakes, parents before children.
  std::vector<Pending> wake;
  // Taking the list away leaves pending_ empty, so an Awake that instantiates something builds and
  // wakes its own batch without disturbing this loop.
  wake.swap(pending_);
  for (auto& p : wake) {
    Node* n = p.node.Get();
    if (!n) continue;
    n->live_ = true;
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      Component& c = *n->components_[i];
      // A component whose destruction was asked for during the build never wakes, and
      // DestroySubtree and FreeComponent therefore skip its OnDestroy.
      if (!c.live_ && !c.destroyRequested_) WakeComponent(c);
    }
  }
  if (root->GetRef()) NodeAdded(*root);
  return *root;
}

namespace {
// Recreates one node's state and components, then recurses into its children, recording each
// original with its copy in the map. Anything already asked to be destroyed is not copied.
void CopySubtree(const Node& from, Node& to, CloneMap& map, std::vector<Component*>& copies) {
  map.Add(&from, &to);
  to.SetActive(from.ActiveSelf());
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  for (const auto& c : from.Components()) {
    if (c->IsDestroyRequested()) continue;
    Component* copy = to.AddComponent(c->Clone());
    map.Add(c.get(), copy);
    if (copy) {
      copies.push_back(copy);
    } else {
      LogWarning("Scene::Clone: a component of \"" + from.Name() + "\" cannot be copied and is left out");
    }
  }
  for (const Node* child : from.Children()) {
    if (child->IsDestroyRequested()) continue;
    CopySubtree(*child, to.GetScene().CreateNode(child->Name(), &to), map, copies);
  }
}
}  // namespace

// Copying runs as a template builder, which holds back Awake until the copy is complete. The
// source is held by Ref; if it is gone when the builder runs, the result is an empty node.
Node& Scene::Clone(const Node& source, Node* parent, const InstantiateArgs& args) {
  const Ref<Node> original = source.GetRef();
  return Instantiate(
      [original](Node& root, const InstantiateArgs&) {
        const Node* from = original.Get();
        if (!from) return;
        CloneMap map;
        std::vector<Component*> copies;
        CopySubtree(*from, root, map, copies);
        // Remapping waits for the whole subtree, since a component may point at a node that is
        // copied after it.
        for (Component* copy : copies) copy->RemapReferences(map);
      },
      source.Name(), parent, args);
}

void Scene::Inject(Node& node, const InstantiateArgs& args) {
  if (!injector_) return;
  // The size is read on each pass, so components the injector adds to this node are injected as
  // well.
  for (std::size_t i = 0; i < node.components_.size(); ++i) injector_(*node.components_[i], args);
}

// Awake comes before the component joins ticks_ and before its first OnEnable. The callbacks_
// count makes DestroyImmediate defer during Awake, so the component can still be examined
// afterwards.
void Scene::WakeComponent(Component& component) {
  component.live_ = true;
  ++callbacks_;
  component.Awake();
  --callbacks_;
  if (component.destroyed_ || component.IsDestroyRequested()) return;
  // Awake may have moved the node to another scene (objects kept across scene changes).
  component.GetScene().AddTick(component);
  SetComponentState(component, component.enabled_ && component.node_->activeInHierarchy_);
}

// Calls OnEnable or OnDisable only when the effective state changes. A component that is not awake
// counts as off whatever is asked, so asking for true before Awake does nothing.
void Scene::SetComponentState(Component& component, bool enabledAndActive) {
  const bool want = enabledAndActive && component.live_ && !component.destroyed_;
  if (component.enabledAndActive_ == want) return;
  // Stored before the callback, so a callback that leads back here compares against the new state
  // and does not repeat itself.
  component.enabledAndActive_ = want;
  ++callbacks_;
  if (want) {
    component.OnEnable();
  } else {
    component.OnDisable();
  }
  --callbacks_;
}

void Scene::AddTick(Component& component) {
  // The largest size_t value marks a component that is not on the list; adding one twice is a
  // no-op.
  if (component.tickSlot_ != static_cast<std::size_t>(-1)) return;
  component.tickSlot_ = ticks_.size();
  ticks_.push_back(&component);
}

// Leaves a hole instead of erasing, because erasing would shift the later entries under a running
// loop and make their tickSlot_ wrong.
void Scene::RemoveTick(Component& component) {
  if (component.tickSlot_ == static_cast<std::size_t>(-1)) return;
  ticks_[component.tickSlot_] = nullptr;
  component.tickSlot_ = static_cast<std::size_t>(-1);
  ++tickHoles_;
}

// Closes the holes and renumbers: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
// While ticking it does nothing, and the holes stay for a later call.
void Scene::SqueezeTicks() {
  if (tickHoles_ == 0 || ticking_) return;
  std::erase(ticks_, nullptr);
  for (std::size_t i = 0; i < ticks_.size(); ++i) ticks_[i]->tickSlot_ = i;
  tickHoles_ = 0;
}

// Two passes, so the Start calls due this frame come before any Update. If a Start in slot 2
// enables an unstarted component in slot 0, that one has missed its turn: the second pass skips it
// and it starts next frame.
void Scene::RunComponents(const FrameTime& time) {
  const TickingScope scope(ticking_);
  // Components added during this phase wait for the next frame.
  const std::size_t count = ticks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read afresh from the list at each step, since an earlier callback may have turned this slot
    // into a hole or made the vector reallocate.
    Component* c = ticks_[i];
    if (c && c->enabledAndActive_ && !c->started_ && !c->IsDestroyRequested()) {
      c->started_ = true;
      c->Start();
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = ticks_[i];
    if (c && c->enabledAndActive_ && c->started_ && !c->IsDestroyRequested()) c->Update(time);
  }
}

void Scene::RunLateUpdate(const FrameTime& time) {
  const TickingScope scope(ticking_);
  const std::size_t count = ticks_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = ticks_[i]; c && c->enabledAndActive_ && c->started_ && !c->IsDestroyRequested())
      c->LateUpdate(time);
}

// Only sets flags down the subtree; no callback runs and nothing is released here.
void Scene::RequestDestroy(Node& node) {
  node.destroyRequested_ = true;
  for (Node* child : node.children_) RequestDestroy(*child);
}

void Scene::Destroy(Node& node) {
  if (&node.GetScene() != this) {
    LogError("Scene::Destroy: node \"" + node.Name() + "\" belongs to another scene");
    return;
  }
  if (node.destroyRequested_) return;
  RequestDestroy(node);
  // Just the top node is queued, because FreeNode takes its descendants along.
  destroyNodes_.push_back(node.GetRef());
}

void Scene::Destroy(Component& component) {
  if (&component.GetScene() != this) {
    LogError("Scene::Destroy: a component of \"" + component.GetNode().Name() + "\" belongs to another scene");
    return;
  }
  if (component.IsDestroyRequested()) return;
  component.destroyRequested_ = true;
  destroyComponents_.push_back(component.GetRef<Component>());
}

void Scene::DestroyImmediate(Node& node) {
  // Freeing through another scene would free that scene's node stored in the same slot.
  if (&node.GetScene() != this) {
    LogError("Scene::DestroyImmediate: node \"" + node.Name() + "\" belongs to another scene");
    return;
  }
  if (ticking_ || freeing_ || building_ > 0 || callbacks_ > 0) {
    LogWarning("Scene::DestroyImmediate: \"" + node.Name() + "\" is freed at the end of the frame instead");
    Destroy(node);
    return;
  }
  RequestDestroy(node);
  freeing_ = true;
  // Destroy calls made by callbacks in here stay queued until the next FlushDestroyed.
  FreeNode(node);
  freeing_ = false;
  SqueezeTicks();
}

void Scene::FlushDestroyed() {
  if (freeing_ || ticking_) return;
  freeing_ = true;
  // OnDestroy may ask for more destruction; those are freed in this same pass.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapped into a local so that OnDestroy can queue more requests without invalidating this
    // loop; the outer while picks them up.
    components.swap(destroyComponents_);
    // Components of a dying node are passed over, as FreeNode runs their callbacks and releases
    // them with the node.
    for (auto& ref : components)
      if (Component* c = ref.Get(); c && !c->node_->destroyRequested_) FreeComponent(*c);
    std::vector<Ref<Node>> nodes;
    nodes.swap(destroyNodes_);
    for (auto& ref : nodes)
      if (Node* n = ref.Get()) FreeNode(*n);
  }
  freeing_ = false;
  SqueezeTicks();
}

void Scene::DisableSubtree(Node& node) {
  for (std::size_t i = 0; i < node.components_.size(); ++i) SetComponentState(*node.components_[i], false);
  // Walks a copy, because OnDisable may add or move children.
  const std::vector<Node*> children = node.children_;
  for (Node* child : children) DisableSubtree(*child);
}

void Scene::DestroySubtree(Node& node) {
  for (std::size_t i = 0; i < node.components_.size(); ++i) {
    Component& c = *node.components_[i];
    if (c.live_ && !c.destroyed_) {
      // Set before the call so OnDestroy runs at most once, even though FreeNode walks the
      // descendants again when it frees them one by one.
      c.destroyed_ = true;
      c.OnDestroy();
    }
  }
  const std::vector<Node*> children = node.children_;
  for (Node* child : children) DestroySubtree(*child);
}

// The whole subtree gets OnDisable before its first OnDestroy, so a component shutting down finds
// its relatives disabled but still in memory. Descendants are then released before the node
// itself.
void Scene::FreeNode(Node& node) {
  RequestDestroy(node);
  DisableSubtree(node);
  DestroySubtree(node);
  // Children made by the callbacks above get their own callbacks here.
  while (!node.children_.empty()) FreeNode(*node.children_.back());
  for (auto& c : node.components_) RemoveTick(*c);
  Unlink(node);
  if (Node* parent = node.parent_; parent && !parent->destroyRequested_) parent->NotifyChildrenChanged();
  // Must be read after the children are gone, since freeing one can move this node. With 5 nodes,
  // freeing a child in slot 1 moves the last node from slot 4 to slot 1; if that is this node, an
  // earlier reading would be stale.
  const std::size_t index = node.storageIndex_;
  std::unique_ptr<Node> owned = std::move(nodes_[index]);
  if (index + 1 != nodes_.size()) {
    nodes_[index] = std::move(nodes_.back());
    nodes_[index]->storageIndex_ = index;
  }
  nodes_.pop_back();
  // Destroyed last, when the lists and slot numbers no longer mention the node, so destructors
  // that reach the scene find it consistent.
  owned.reset();
}

void Scene::FreeComponent(Component& component) {
  Node& node = *component.node_;
  SetComponentState(component, false);
  if (component.live_ && !component.destroyed_) {
    component.destroyed_ = true;
    component.OnDestroy();
  }
  // Its node may have moved to another scene since the request: that scene holds its tick.
  node.GetScene().RemoveTick(component);
  auto it = std::find_if(node.components_.begin(), node.components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  // The component must not be used past this point, which is why `node` was taken at the top.
  if (it != node.components_.end()) node.components_.erase(it);
  if (!node.destroyRequested_) node.NotifyComponentsChanged(nullptr);
}

void Scene::Unlink(Node& node) {
  auto& list = node.parent_ ? node.parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), &node);
  if (it != list.end()) list.erase(it);
}

// Moves ownership node by node without running lifecycle callbacks. Nodes stay at the same
// address, so pointers and Refs to them remain valid.
void Scene::MoveToScene(Node& root, Scene& target) {
  if (&target == this || &root.GetScene() != this) return;
  if (freeing_ || root.IsDestroyRequested()) {
    LogError("Scene::MoveToScene: \"" + root.Name() + "\" is being destroyed and stays");
    return;
  }
  if (root.Parent()) root.SetParent(nullptr, true);
  Unlink(root);
  target.roots_.push_back(&root);
  // Parents before children, so the target's storage mirrors the order they were made in.
  std::vector<Node*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Node* child : subtree[i]->children_) subtree.push_back(child);
  for (Node* node : subtree) {
    for (auto& c : node->components_) {
      // Noted before RemoveTick resets the slot. A component not yet awake has no slot and gains
      // none here; WakeComponent adds it to whichever scene it is in by then.
      const bool ticked = c->tickSlot_ != static_cast<std::size_t>(-1);
      RemoveTick(*c);
      if (ticked) target.AddTick(*c);
    }
    const std::size_t index = node->storageIndex_;
    std::unique_ptr<Node> owned = std::move(nodes_[index]);
    if (index + 1 != nodes_.size()) {
      nodes_[index] = std::move(nodes_.back());
      nodes_[index]->storageIndex_ = index;
    }
    nodes_.pop_back();
    target.Adopt(std::move(owned));
  }
  SqueezeTicks();
}

// Takes over storage and the scene pointer only; the caller must already have settled the parent
// and root lists.
void Scene::Adopt(std::unique_ptr<Node> node) {
  node->scene_ = this;
  node->storageIndex_ = nodes_.size();
  nodes_.push_back(std::move(node));
}

Node* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Node* root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root;
    // Root names may repeat, so a miss under one "Canvas" goes on to the next root of that name.
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Depth first with an explicit stack. Children are pushed in reverse so the first is popped first:
// for A with children B and C the order is A, B, C. The stack holds plain pointers, so `visit`
// must not free nodes still waiting on it.
void Scene::ForEachNode(const std::function<void(Node&)>& visit) const {
  std::vector<Node*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    visit(*n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace engine
