#pragma once
// Stacks the active children of its node from the top down: padding, then each child's height
// and the spacing between them. With controlChildWidth the children span the width inside the
// padding; with fitContentHeight the node's own height becomes the stack's (a content size
// fitter for scroll view content). Children are pinned to the top-left corner. Runs every
// LateUpdate; Rebuild() lays out at once (after adding rows in code, say).

#include "engine/scene/Component.h"

namespace engine {

class VerticalLayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  bool controlChildWidth = true;
  bool fitContentHeight = false;

  // Lays the children out now.
  void Rebuild();

 protected:
  void LateUpdate(const FrameTime&) override { Rebuild(); }
};

}  // namespace engine
