/*
 * Checks the row, the grid and the fitter by the geometry they leave after one step. Positions are
 * read back through the local rects rather than the anchored positions, so the checks do not
 * repeat the formula that placed the children. Expected numbers follow from the sizes, spacing and
 * padding set in each test.
 */
#include "engine/ui/LayoutGroups.h"

#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// Top-left corner of a child in its parent's rect, x right and y down from the parent's top-left.
glm::vec2 TopLeft(const RectTransform& child) {
  const RectTransform& parent = *child.ParentRect();
  const Rect p = parent.LocalRect();
  const Rect c = child.LocalRect();
  const glm::vec2 at(child.GetNode().LocalPosition());
  // Local space has y up, so the distance down is the parent's top edge minus the child's top
  // edge.
  return {at.x + c.x - p.x, (p.y + p.height) - (at.y + c.y + c.height)};
}

struct GroupFixture {
  testing::UiTestScene ui;
  RectTransform* box = nullptr;
  std::vector<RectTransform*> items;
  explicit GroupFixture(glm::vec2 size, int count) {
    box = &ui.Panel(*ui.canvasNode, "Box", {0, 0}, size);
    // Widths grow by 10 (40, 50, 60), so a child placed in the wrong order would shift the ones
    // after it.
    for (int i = 0; i < count; ++i) items.push_back(&ui.Panel(box->GetNode(), "Item", {0, 0}, {40 + 10.0f * i, 30}));
  }
};

TEST(LayoutGroups, ARowLinesChildrenUpAndCanSizeItselfToThem) {
  GroupFixture f({500, 100}, 3);
  auto& row = f.box->GetNode().AddComponent<HorizontalLayoutGroup>();
  row.padding = {5, 5, 10, 10};
  row.spacing = 4;
  row.fitContentWidth = true;
  f.items[1]->GetNode().AddComponent<LayoutElement>().preferredWidth = 70;
  f.ui.Step();
  // Each x is the one before plus that child's width and the gap of 4: 5 + 40 + 4 = 49, then 49 +
  // 70 + 4 = 123.
  const glm::vec2 expected[] = {{5, 10}, {49, 10}, {123, 10}};  // widths 40, 70 (wished), 60
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(TopLeft(*f.items[i]), expected[i]) << i;
    EXPECT_EQ(f.items[i]->Size().y, 80) << "spans the height inside the padding";
  }
  // The last child ends at 123 + 60 = 183, and the right padding adds 5.
  EXPECT_EQ(f.box->Size().x, 188);
}

TEST(LayoutGroups, AGridFillsRowsByTheColumnsThatFitOrAreAsked) {
  struct Case {
    int columns;
    float width;
    int expectColumns;
    glm::vec2 fifth;  // where the fifth cell goes
    float height;
  };
  // The fifth cell has index 4. In 3 columns it is column 1 of row 1, at (110, 110); in 2 columns
  // it opens row 2, at y 220. At width 50 not even one cell fits, yet one column is kept, so it
  // lands in row 4 at y 440 and five rows take 5 * 100 + 4 * 10 = 540.
  for (const Case c : {Case{0, 350, 3, {110, 110}, 210}, Case{2, 350, 2, {0, 220}, 320}, Case{0, 50, 1, {0, 440}, 540}}) {
    SCOPED_TRACE(c.columns);
    GroupFixture f({c.width, 10}, 5);
    auto& grid = f.box->GetNode().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.columns = c.columns;
    grid.fitContentHeight = true;
    f.ui.Step();
    EXPECT_EQ(grid.ColumnCount(), c.expectColumns);
    EXPECT_EQ(TopLeft(*f.items[4]), c.fifth);
    EXPECT_EQ(f.items[4]->Size(), glm::vec2(100, 100));
    EXPECT_EQ(f.box->Size().y, c.height);
  }
}

TEST(LayoutGroups, AFitterFollowsItsTextAndElseItsChildren) {
  testing::UiTestScene ui;
  RectTransform& badge = ui.Panel(*ui.canvasNode, "Badge", {0, 0}, {10, 10});
  auto& text = badge.GetNode().AddComponent<Text>();
  text.SetText("7");
  auto& fitter = badge.GetNode().AddComponent<ContentSizeFitter>();
  fitter.fitWidth = true;
  ui.Step();
  const float one = badge.Size().x;
  EXPECT_EQ(badge.Size(), text.PreferredSize());
  text.SetText("1,250");
  ui.Step();
  EXPECT_GT(badge.Size().x, 3 * one) << "grew with its text, no call needed";

  RectTransform& holder = ui.Panel(*ui.canvasNode, "Holder", {0, 0}, {10, 10});
  ui.Panel(holder.GetNode(), "A", {-50, 0}, {20, 20});
  ui.Panel(holder.GetNode(), "B", {30, 40}, {20, 60});
  holder.GetNode().AddComponent<ContentSizeFitter>().fitWidth = true;
  ui.Step();
  // This node has neither text nor element, so the children's box counts. In x it runs from -60 to
  // 40, in y from -10 to 70.
  EXPECT_EQ(holder.Size(), glm::vec2(100, 80));
}

}  // namespace
}  // namespace engine
