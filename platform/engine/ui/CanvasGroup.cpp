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
      if (group->ignoreParentGroups) return;
    }
  }
}
// False when a group met on the way out has the switch off.
bool AllGroupsAllow(const Node& node, bool CanvasGroup::*flag) {
  bool allowed = true;
  WalkGroups(node, [&](const CanvasGroup& g) {
    allowed = g.*flag;
    return allowed;
  });
  return allowed;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node& node) {
  float alpha = 1;
  WalkGroups(node, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const Node& node) { return AllGroupsAllow(node, &CanvasGroup::interactable); }

bool CanvasGroup::AllowsRaycasts(const Node& node) { return AllGroupsAllow(node, &CanvasGroup::blocksRaycasts); }

}  // namespace engine
