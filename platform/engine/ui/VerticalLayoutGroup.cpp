/*
 * Stacks child rects from the top down in one pass, moving a cursor y that starts at the top
 * padding and grows more negative, then optionally sizes its own rect to the result.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Layout() {
  Node& node = GetNode();
  auto* own = node.GetComponent<RectTransform>();
  if (!own) return;
  const float innerWidth = own->Size().x - padding.left - padding.right;
  float y = -padding.top;
  int placed = 0;
  for (Node* child : node.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    const auto* element = child->GetComponent<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    if (placed > 0) y -= spacing;
    // A negative preferred size means unset, so the rect's own size counts. Both sizes are read
    // before SetAnchors, which could change them.
    const float height = element && element->preferredHeight >= 0 ? element->preferredHeight : rect->Size().y;
    float width = rect->Size().x;
    if (controlChildWidth) {
      width = innerWidth;
    } else if (element && element->preferredWidth >= 0) {
      width = element->preferredWidth;
    }
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta({width, height});
    const glm::vec2 pivot = rect->Pivot();
    // Places the pivot, not the corner: with y = -10, height 50 and pivot.y 0.5 it lands at -35.
    rect->SetAnchoredPosition({padding.left + width * pivot.x, y - height * (1 - pivot.y)});
    y -= height;
    ++placed;
  }
  if (fitContentHeight) own->SetSizeWithCurrentAnchors(1, -y + padding.bottom);
}

}  // namespace engine
