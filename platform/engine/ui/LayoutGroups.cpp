/*
 * Implements the layout passes of the stacks, the grid and the size fitter. The three groups walk
 * their children through one shared filter and pin each to the top-left corner, then may resize
 * their own rect to the result. The fitter moves no child: it measures its content and sets only
 * its own size. Order among siblings decides the order of placement.
 */
#include "engine/ui/LayoutGroups.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The children a layout places, with their wished size on each axis (own size where none is wished).
template <class F>
void ForEachLaidOutChild(Node& node, F&& visit) {
  for (Node* child : node.Children()) {
    // Inactive children and those waiting to be destroyed take no place, so the rest close the gap
    // before the node is really gone.
    if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    const auto* element = child->GetComponent<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    glm::vec2 wished = rect->Size();
    // A wish of 0 counts as a real size; only a negative one falls back to the rect's own.
    if (element && element->preferredWidth >= 0) wished.x = element->preferredWidth;
    if (element && element->preferredHeight >= 0) wished.y = element->preferredHeight;
    visit(*rect, wished);
  }
}

// Pins a child to the top-left corner at `topLeft` (x right, y down from the top, both >= 0).
void PlaceTopLeft(RectTransform& rect, glm::vec2 topLeft, glm::vec2 size) {
  // Both anchors go to one point, so the size delta set next is the full size and does not depend
  // on the parent's.
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetSizeDelta(size);
  const glm::vec2 pivot = rect.Pivot();
  // The position is that of the pivot, with y up. For a 100 x 50 child with a centred pivot at
  // top-left (0, 60) it is (50, -60 - 25) = (50, -85).
  rect.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1 - pivot.y)});
}

// Stacks the children along `axis` (0: rightward, 1: downward) from the top-left corner; across
// it they take `crossSize` when given (>= 0). Returns the run's length, paddings included.
float Stack(Node& node, int axis, const VerticalLayoutGroup::Padding& padding, float spacing, float crossSize) {
  const glm::vec2 start(padding.left, padding.top);
  float along = start[axis];
  int placed = 0;
  ForEachLaidOutChild(node, [&](RectTransform& rect, glm::vec2 size) {
    // The gap goes before each child but the first, so none trails the last one.
    if (placed++ > 0) along += spacing;
    if (crossSize >= 0) size[1 - axis] = crossSize;
    glm::vec2 at = start;
    at[axis] = along;
    PlaceTopLeft(rect, at, size);
    along += size[axis];
  });
  return along + (axis == 0 ? padding.right : padding.bottom);
}

}  // namespace

void VerticalLayoutGroup::Layout() {
  const float width = Rect().Size().x - padding.left - padding.right;
  // Passing -1 leaves the children their own width. Padding wider than the rect makes the width
  // negative, with the same effect.
  const float height = Stack(GetNode(), 1, padding, spacing, controlChildWidth ? width : -1);
  if (fitContentHeight) Rect().SetSizeWithCurrentAnchors(1, height);
}

void HorizontalLayoutGroup::Layout() {
  const float height = Rect().Size().y - padding.top - padding.bottom;
  const float width = Stack(GetNode(), 0, padding, spacing, controlChildHeight ? height : -1);
  if (fitContentWidth) Rect().SetSizeWithCurrentAnchors(0, width);
}

int GridLayoutGroup::ColumnCount() const {
  if (columns > 0) return columns;
  const float inner = Rect().Size().x - padding.left - padding.right;
  const float step = cellSize.x + spacing.x;
  // Each column but the last is followed by a gap, so one gap is added to the width before
  // dividing. Width 350 with cells of 100 and gaps of 10 gives 360 / 110, rounded down to 3. The
  // result is at least 1, which keeps the division by it in Layout() valid.
  return std::max(1, step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : 1);
}

void GridLayoutGroup::Layout() {
  const int count = ColumnCount();
  int index = 0;
  ForEachLaidOutChild(GetNode(), [&](RectTransform& rect, glm::vec2) {
    const int column = index % count, row = index / count;
    PlaceTopLeft(rect, {padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
                        padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)},
                 cellSize);
    ++index;
  });
  if (!fitContentHeight) return;
  // Rounds up: 5 cells in 3 columns make (5 + 2) / 3 = 2 rows. With no cells it is 0 and only the
  // paddings remain.
  const int rows = (index + count - 1) / count;
  const float height = rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0;
  Rect().SetSizeWithCurrentAnchors(1, padding.top + height + padding.bottom);
}

void ContentSizeFitter::Layout() {
  Node& node = GetNode();
  glm::vec2 wished(0);
  if (const auto* text = node.GetComponent<Text>()) {
    wished = text->PreferredSize();
  } else if (const auto* element = node.GetComponent<LayoutElement>();
             element && (element->preferredWidth >= 0 || element->preferredHeight >= 0)) {
    wished = {std::max(element->preferredWidth, 0.0f), std::max(element->preferredHeight, 0.0f)};
  } else {
    // The box round the children, in this rect's space.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Measures the children where they stand now, with their actual rects; the wished sizes are
    // ignored.
    ForEachLaidOutChild(node, [&](RectTransform& rect, glm::vec2) {
      const engine::Rect r = rect.LocalRect();
      const glm::vec2 at(rect.GetNode().LocalPosition());
      lo = glm::min(lo, at + r.Min());
      hi = glm::max(hi, at + r.Max());
    });
    // With no child visited, lo is still above hi, and the wished size stays 0.
    if (lo.x <= hi.x) wished = hi - lo;
  }
  if (fitWidth) Rect().SetSizeWithCurrentAnchors(0, wished.x);
  if (fitHeight) Rect().SetSizeWithCurrentAnchors(1, wished.y);
}

}  // namespace engine
