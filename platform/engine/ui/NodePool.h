#pragma once
// A pool of nodes built by one factory (list rows, coin icons). Take hands out an inactive node,
// or builds one, under the parent given and active; Return deactivates it and parks it under the
// pool's root. Returning a node twice, or one the pool did not make, is logged and ignored. Nodes
// returned beyond maxSize are destroyed.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace engine {

class Scene;

class NodePool {
 public:
  using Factory = std::function<Node&(Node& parent)>;

  // `root` parks the idle nodes; `initialSize` nodes are built at once.
  NodePool(Node& root, Factory factory, std::size_t initialSize = 10, std::size_t maxSize = 10000);

  Node& Take(Node* parent = nullptr);
  void Return(Node& node);
  // Returns every node handed out.
  void ReturnAll();

  std::size_t CountInactive() const { return idle_.size(); }
  std::size_t CountActive() const;
  std::size_t CountAll() const { return CountInactive() + CountActive(); }

 private:
  Node& Build();
  Ref<Node> root_;
  Factory factory_;
  std::size_t maxSize_;
  std::vector<Ref<Node>> idle_;
  std::vector<Ref<Node>> out_;
};

}  // namespace engine
