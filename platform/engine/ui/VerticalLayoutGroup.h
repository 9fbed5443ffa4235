#pragma once
// Stacks the active children of its node from the top down: padding, then each child's height
// and the spacing between them. With controlChildWidth the children span the width inside the
// padding; with fitContentHeight the node's own height becomes the stack's (a content size
// fitter for scroll view content). Children are pinned to the top-left corner. Lays out when
// something it depends on changed (see LayoutController).

#include "engine/ui/LayoutController.h"

namespace engine {

class VerticalLayoutGroup : public LayoutController {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  bool controlChildWidth = true;
  bool fitContentHeight = false;

 protected:
  void Layout() override;
};

}  // namespace engine
