#pragma once
// Turns a horizontal scroll view into pages (the shop's tabs): each active child of the content is
// a page; letting go after a drag glides to the nearest page, or to the next one in the direction
// of a quick flick. The glide runs on unscaled time.

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class ScrollRect;

class PageScrollSnap : public Component, public IEndDragHandler {
 public:
  // Seconds of the glide to a page.
  double snapDuration = 0.25;
  // Viewport widths a second above which a flick turns the page.
  float flickSpeed = 1.5f;

  int PageCount() const;
  int CurrentPage() const { return current_; }
  // Moves to a page (clamped), gliding or at once; raises PageChanged when the page changes.
  void GoToPage(int page, bool animate = true);
  void NextPage() { GoToPage(current_ + 1); }
  void PreviousPage() { GoToPage(current_ - 1); }

  Signal<int> PageChanged;

  void OnEndDrag(PointerEventData& event) override;

 protected:
  void Awake() override;

 private:
  float PagePosition(int page) const;
  int NearestPage() const;
  ScrollRect* scroll_ = nullptr;
  int current_ = 0;
  Tween glide_;
};

}  // namespace engine
