#pragma once
// The layout groups besides the vertical stack: a horizontal row, a grid of equal cells, and a
// content size fitter. All lay out only when something they depend on changed (LayoutController);
// call SetLayoutDirty() after changing a setting.

#include <glm/vec2.hpp>

#include "engine/ui/LayoutController.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Lines up the active children from the left: padding, each child's width, the spacing between.
// With controlChildHeight the children span the height inside the padding; with fitContentWidth
// the node's own width becomes the row's. Children are pinned to the top-left corner.
class HorizontalLayoutGroup : public LayoutController {
 public:
  VerticalLayoutGroup::Padding padding;
  float spacing = 0;
  bool controlChildHeight = true;
  bool fitContentWidth = false;

 protected:
  void Layout() override;
};

// Places the active children in equal cells, row by row from the top-left. Columns: a fixed count,
// or (0) as many as fit the width inside the padding. With fitContentHeight the node's height
// becomes the grid's (a scroll view of shop items).
class GridLayoutGroup : public LayoutController {
 public:
  VerticalLayoutGroup::Padding padding;
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  int columns = 0;
  bool fitContentHeight = false;

  // Columns the grid uses at its current width.
  int ColumnCount() const;

 protected:
  void Layout() override;
};

// Sizes its own rect to what its content wishes on the chosen axes: the preferred size of a text
// on the node (a badge that grows with its number), or else of a layout element, or else the box
// around its active children.
class ContentSizeFitter : public LayoutController {
 public:
  bool fitWidth = false;
  bool fitHeight = true;

 protected:
  void Layout() override;
};

}  // namespace engine
