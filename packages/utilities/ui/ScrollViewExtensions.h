#pragma once
// Focusing a scroll view on a point or an item of its content, at once or by a short glide.

#include <glm/vec2.hpp>

#include "engine/async/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace BW::Utilities {

class ScrollViewExtensions {
 public:
  // The normalised position that centres `focusPoint` (content units from the content's
  // bottom-left corner) in the viewport; axes that do not scroll, or whose content fits, keep
  // their current value.
  static glm::vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, glm::vec2 focusPoint);
  // The same for the centre of `item`.
  static glm::vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item);
  static void FocusAtPoint(engine::ScrollRect& scrollView, glm::vec2 focusPoint);
  static void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item);
  // Frame routines: the target is computed at their first step, then the view glides there at
  // `speed` (1 / seconds, unscaled time), easing out. They end early if the scroll view goes.
  static engine::Task<> FocusAtPointCoroutine(engine::ScrollRect* scrollView, glm::vec2 focusPoint, float speed);
  static engine::Task<> FocusOnItemCoroutine(engine::ScrollRect* scrollView, const engine::RectTransform* item, float speed);

 private:
  static engine::Task<> LerpToScrollPositionCoroutine(engine::Ref<engine::ScrollRect> scrollView, glm::vec2 target, float speed);
};

}  // namespace BW::Utilities
