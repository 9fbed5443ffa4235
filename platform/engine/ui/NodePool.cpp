/*
 * Keeps two lists of node references, idle and handed out, and moves nodes between them. Take
 * reuses from the idle list or builds; Return finds the node in the handed-out list, then parks or
 * destroys it. Nodes may be destroyed elsewhere at any time, so dead references are dropped before
 * the idle list is used.
 */
#include "engine/ui/NodePool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
bool Holds(const std::vector<Ref<Node>>& list, const Node& node) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.Get() == &node; });
}
void DropDead(std::vector<Ref<Node>>& list) {
  std::erase_if(list, [](const Ref<Node>& r) { return !r || r->IsDestroyRequested(); });
}
}  // namespace

// A maxSize of 0 is raised to 1, and no more than maxSize nodes are built up front.
NodePool::NodePool(Node& root, Factory factory, std::size_t initialSize, std::size_t maxSize)
    : root_(root.GetRef()), factory_(std::move(factory)), maxSize_(std::max<std::size_t>(maxSize, 1)) {
  for (std::size_t i = 0; i < std::min(initialSize, maxSize_); ++i) {
    Node& node = Build();
    node.SetActive(false);
    idle_.push_back(node.GetRef());
  }
}

Node& NodePool::Build() {
  Node* root = root_.Get();
  if (!root) throw std::logic_error("NodePool: its root node is gone");
  return factory_(*root);
}

std::size_t NodePool::CountActive() const {
  return static_cast<std::size_t>(std::count_if(out_.begin(), out_.end(), [](const Ref<Node>& r) { return r && !r->IsDestroyRequested(); }));
}

Node& NodePool::Take(Node* parent) {
  DropDead(idle_);
  Node* node = nullptr;
  if (!idle_.empty()) {
    node = idle_.back().Get();
    idle_.pop_back();
  } else {
    node = &Build();
  }
  // Without a parent the node stays where it was built or parked, under the root.
  if (parent) node->SetParent(parent, false);
  node->SetActive(true);
  out_.push_back(node->GetRef());
  return *node;
}

void NodePool::Return(Node& node) {
  if (Holds(idle_, node)) {
    LogError("NodePool: \"" + node.Name() + "\" was returned twice");
    return;
  }
  auto it = std::find_if(out_.begin(), out_.end(), [&](const Ref<Node>& r) { return r.Get() == &node; });
  if (it == out_.end()) {
    LogError("NodePool: \"" + node.Name() + "\" did not come from this pool");
    return;
  }
  out_.erase(it);
  node.SetActive(false);
  // Dead nodes must go before the size check, or they would take up room and a good node would be
  // destroyed.
  DropDead(idle_);
  if (idle_.size() >= maxSize_) {
    node.GetScene().Destroy(node);
    return;
  }
  if (Node* root = root_.Get()) node.SetParent(root, false);
  idle_.push_back(node.GetRef());
}

void NodePool::ReturnAll() {
  // Works on a copy, because Return erases from out_ and would invalidate the loop's iterators.
  std::vector<Ref<Node>> out = out_;
  for (auto& ref : out)
    if (Node* n = ref.Get()) Return(*n);
  DropDead(out_);
}

}  // namespace engine
