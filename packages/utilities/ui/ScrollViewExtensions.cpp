/*
 * Turns a focus point or an item into a normalised scroll position, then sets it at once or glides
 * to it. An item is first reduced to a point in content units, so the point overload does the
 * clamping for both. The two public coroutines compute their target once and hand a Ref to the
 * shared glide, which looks the view up again after each frame.
 */
#include "utilities/ui/ScrollViewExtensions.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace BW::Utilities {

using engine::RectTransform;
using engine::ScrollRect;

glm::vec2 ScrollViewExtensions::CalculateFocusedScrollPosition(const ScrollRect& scrollView, glm::vec2 focusPoint) {
  glm::vec2 position = scrollView.NormalizedPosition();
  const RectTransform* content = scrollView.content.Get();
  if (!content) return position;
  const RectTransform* viewport = content->ParentRect();
  if (!viewport) return position;
  const bool scrolls[2] = {scrollView.horizontal, scrollView.vertical};
  const glm::vec3 scale = content->GetNode().LocalScale();
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    const float s = content->LocalRect().Size()[axis] * scale[axis];
    const float v = viewport->LocalRect().Size()[axis];
    // The content can travel s - v, and centring puts half a viewport below the point: with s =
    // 500, v = 100 and a point at 250, (250 - 50) / 400 = 0.5. Testing v < s also keeps the
    // divisor above zero.
    if (v < s) position[axis] = std::clamp((focusPoint[axis] * scale[axis] - v * 0.5f) / (s - v), 0.0f, 1.0f);
  }
  return position;
}

glm::vec2 ScrollViewExtensions::CalculateFocusedScrollPosition(const ScrollRect& scrollView, const RectTransform& item) {
  const RectTransform* content = scrollView.content.Get();
  if (!content) return scrollView.NormalizedPosition();
  const glm::vec3 world = item.GetNode().TransformPoint(glm::vec3(item.LocalRect().Center(), 0));
  const glm::vec2 inContent(content->GetNode().InverseTransformPoint(world));
  // The inverse transform measures from the content's pivot; size times pivot moves the origin to
  // the bottom-left corner. With height 500 and pivot 1, -100 becomes 400.
  return CalculateFocusedScrollPosition(scrollView, inContent + content->LocalRect().Size() * content->Pivot());
}

void ScrollViewExtensions::FocusAtPoint(ScrollRect& scrollView, glm::vec2 focusPoint) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void ScrollViewExtensions::FocusOnItem(ScrollRect& scrollView, const RectTransform& item) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

engine::Task<> ScrollViewExtensions::FocusAtPointCoroutine(ScrollRect* scrollView, glm::vec2 focusPoint, float speed) {
  if (!scrollView) co_return;
  const glm::vec2 target = CalculateFocusedScrollPosition(*scrollView, focusPoint);
  auto glide = LerpToScrollPositionCoroutine(scrollView->GetRef<ScrollRect>(), target, speed);
  co_await glide;
}

engine::Task<> ScrollViewExtensions::FocusOnItemCoroutine(ScrollRect* scrollView, const RectTransform* item, float speed) {
  if (!scrollView || !item) co_return;
  const glm::vec2 target = CalculateFocusedScrollPosition(*scrollView, *item);
  auto glide = LerpToScrollPositionCoroutine(scrollView->GetRef<ScrollRect>(), target, speed);
  co_await glide;
}

engine::Task<> ScrollViewExtensions::LerpToScrollPositionCoroutine(engine::Ref<ScrollRect> scrollView, glm::vec2 target, float speed) {
  ScrollRect* view = scrollView.Get();
  if (!view) co_return;
  const glm::vec2 start = view->NormalizedPosition();
  double t = 0;
  view->SetNormalizedPosition(start);
  while (true) {
    auto frame = engine::NextFrame();
    co_await frame;
    // The view may have gone during the wait, so the old pointer must not be reused.
    view = scrollView.Get();
    if (!view) co_return;
    const engine::FrameLoop* loop = engine::FrameLoop::Current();
    t += speed * (loop ? loop->Time().unscaledDeltaTime : 0.0);
    // Frame steps add up in binary fractions; a hair short of 1 counts as arrived.
    if (t >= 1 - 1e-9) {
      // Sets the target itself, so no rounding from the easing remains.
      view->SetNormalizedPosition(target);
      co_return;
    }
    // Ease-out: t = 0.5 gives 1 - 0.25 = 0.75.
    const auto eased = static_cast<float>(1 - (1 - t) * (1 - t));
    view->SetNormalizedPosition(start + (target - start) * eased);
  }
}

}  // namespace BW::Utilities
