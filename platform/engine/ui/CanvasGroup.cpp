/*
 * Folds the canvas groups on and above a node into one answer: a combined alpha, or whether
 * interaction or raycasts are allowed. Two WalkGroups overloads supply the groups, one by climbing
 * the scene tree and one from a list ordered nearest first, so both sources share the same folds.
 * Disabled groups are skipped in either walk, so a cached list may contain them.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Visits the enabled groups from `node` outward until one ignores its parents or `visit` says stop.
template <class F>
void WalkGroups(const Node& node, F&& visit) {
  for (const Node* n = &node; n; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->Enabled()) continue;
      if (!visit(*group)) return;
      // Tested after the visit, so a group that shuts out its parents still counts itself.
      if (group->ignoreParentGroups) return;
    }
  }
}
template <class F>
void WalkGroups(std::span<const CanvasGroup* const> outward, F&& visit) {
  for (const CanvasGroup* group : outward) {
    if (!group->Enabled()) continue;
    if (!visit(*group)) return;
    if (group->ignoreParentGroups) return;
  }
}
// False when a group met on the way out has the switch off.
template <class Where>
bool AllGroupsAllow(const Where& where, bool CanvasGroup::*flag) {
  bool allowed = true;
  WalkGroups(where, [&](const CanvasGroup& g) {
    // Returning the flag ends the walk at the first group that has it off.
    allowed = g.*flag;
    return allowed;
  });
  return allowed;
}
template <class Where>
float AlphaOf(const Where& where) {
  float alpha = 1;
  WalkGroups(where, [&](const CanvasGroup& g) {
    // Nested groups of 0.5 and 0.5 give 0.25; with no groups the result stays 1.
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node& node) { return AlphaOf(node); }
float CanvasGroup::EffectiveAlpha(std::span<const CanvasGroup* const> outward) { return AlphaOf(outward); }
bool CanvasGroup::AllowsRaycasts(std::span<const CanvasGroup* const> outward) {
  return AllGroupsAllow(outward, &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const Node& node) { return AllGroupsAllow(node, &CanvasGroup::interactable); }

bool CanvasGroup::AllowsRaycasts(const Node& node) { return AllGroupsAllow(node, &CanvasGroup::blocksRaycasts); }

}  // namespace engine
