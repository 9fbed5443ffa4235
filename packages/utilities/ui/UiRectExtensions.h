#pragma once
// Rectangles of UI elements in screen and world space, and filling a parent.

#include "engine/scene/Bounds.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace BW::Utilities {

class UiRectExtensions {
 public:
  // On an overlay canvas: the element's world position taken as its centre, sized by its local
  // rectangle times its world scale.
  static engine::Rect GetScreenRectInOverlay(const engine::RectTransform& element);
  // The local rectangle's lower-left and upper-right corners taken to world space.
  static engine::Rect GetRectInWorldSpace(const engine::RectTransform& element);
  // A box from world corner 0 (bottom-left) to world corner 2 (top-right), as they are. Uses one
  // shared corner buffer: main thread only, not re-entrant.
  static engine::Bounds GetBoundsInWorldSpace(const engine::RectTransform& element);
  // Stretches the element over its parent with no margins.
  static void ExpandToParentSize(engine::RectTransform& element);
};

}  // namespace BW::Utilities
