/*
 * Maps pages to the scroll view's normalized position and back. When a drag ends, the nearest page
 * or a flick picks the target, and GoToPage clamps it, stops other motion and glides or jumps
 * there.
 */
#include "engine/ui/PageScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void PageScrollSnap::Awake() { scroll_ = GetComponent<ScrollRect>(); }

int PageScrollSnap::PageCount() const {
  if (!scroll_ || !scroll_->content) return 0;
  int n = 0;
  for (const Node* child : scroll_->content->GetNode().Children())
    if (child->ActiveSelf()) ++n;
  return n;
}

float PageScrollSnap::PagePosition(int page) const {
  const int count = PageCount();
  // Spreads the pages evenly over 0 to 1, so three sit at 0, 0.5 and 1. This suits equal pages as
  // wide as the viewport. A single page would divide by zero, hence the early 0.
  return count <= 1 ? 0.0f : static_cast<float>(page) / static_cast<float>(count - 1);
}

int PageScrollSnap::NearestPage() const {
  const int count = PageCount();
  if (count <= 1 || !scroll_) return 0;
  return std::clamp(static_cast<int>(std::lround(scroll_->HorizontalNormalizedPosition() * (count - 1))), 0, count - 1);
}

void PageScrollSnap::GoToPage(int page, bool animate) {
  if (!scroll_) return;
  const int count = PageCount();
  if (count == 0) return;
  page = std::clamp(page, 0, count - 1);
  // An earlier glide or leftover scroll speed would pull against the new target.
  glide_.Kill();
  scroll_->StopMovement();
  const float target = PagePosition(page);
  if (animate && snapDuration > 0) {
    // The tween's callbacks hold a Ref, not a raw pointer, so they can tell when the scroll view
    // is gone.
    Ref<ScrollRect> ref = scroll_->GetRef<ScrollRect>();
    glide_ = To<float>([ref] { return ref ? ref->HorizontalNormalizedPosition() : 0.0f; },
                       [ref](const float& x) {
                         if (ScrollRect* s = ref.Get()) s->SetHorizontalNormalizedPosition(x);
                       },
                       target, snapDuration)
                 .SetUpdate(Clock::Unscaled)
                 .SetLink(GetNode());
  } else {
    scroll_->SetHorizontalNormalizedPosition(target);
  }
  // Raised as the glide starts, not when it arrives; snapping back to the same page raises
  // nothing.
  if (page != current_) {
    current_ = page;
    PageChanged(current_);
  }
}

void PageScrollSnap::OnEndDrag(PointerEventData&) {
  if (!scroll_) return;
  const float width = scroll_->Viewport().Size().x;
  const float speed = width > 0 ? scroll_->Velocity().x / width : 0.0f;
  int page = NearestPage();
  // Content moving left (negative velocity) shows the next page.
  if (speed <= -flickSpeed && page == current_) page = current_ + 1;
  if (speed >= flickSpeed && page == current_) page = current_ - 1;
  GoToPage(page);
}

}  // namespace engine
