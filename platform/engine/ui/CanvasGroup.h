#pragma once
// Settings shared by a UI subtree: alpha multiplies every graphic below; interactable false turns
// off every selectable below; blocksRaycasts false lets the pointer pass through the subtree. A
// group with ignoreParentGroups stops the walk up to groups further out.

#include <span>

#include "engine/scene/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups on `node` and above it.
  static float EffectiveAlpha(const Node& node);
  // False when an enabled group on or above `node` is not interactable.
  static bool AllowsInteraction(const Node& node);
  // False when an enabled group on or above `node` does not block raycasts.
  static bool AllowsRaycasts(const Node& node);
  // The same over the groups already found on and above a node, nearest first (a graphic's cache).
  static float EffectiveAlpha(std::span<const CanvasGroup* const> outward);
  static bool AllowsRaycasts(std::span<const CanvasGroup* const> outward);
};

}  // namespace engine
