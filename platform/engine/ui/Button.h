#pragma once
// A button: raises Clicked on a tap while interactable.

#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> Clicked;

  // A tap from code: the same rules as the pointer's.
  void Press() {
    if (IsInteractable()) Clicked();
  }
  void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace engine
