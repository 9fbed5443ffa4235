#pragma once
// Originals to their copies, for one Scene::Clone. A copied component that points at something
// inside the copied subtree asks the map for the copy, so a cloned scroll view scrolls its own
// content and not the original's; what lies outside the subtree maps to itself.

#include <type_traits>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

class Node;

class CloneMap {
 public:
  // The copy of `original` when it lies in the copied subtree (and was copied), else `original`.
  Node* Map(Node* original) const {
    auto it = nodes_.find(original);
    return it == nodes_.end() ? original : it->second;
  }
  const Node* Map(const Node* original) const { return Map(const_cast<Node*>(original)); }
  // The same for components; T is the pointer's own type (the copy has the original's type).
  template <class T>
    requires(!std::is_same_v<std::remove_const_t<T>, Node>)
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = components_.find(static_cast<const Component*>(original));
    if (it == components_.end()) return original;
    return dynamic_cast<T*>(it->second);
  }
  void Add(const Node* original, Node* copy) { nodes_[original] = copy; }
  // `copy` is nullptr for a component left out of the copy: pointers to it become nullptr rather
  // than reach back into the original.
  void Add(const Component* original, Component* copy) { components_[original] = copy; }

 private:
  std::unordered_map<const Node*, Node*> nodes_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
