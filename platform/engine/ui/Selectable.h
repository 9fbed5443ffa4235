#pragma once
// Base of the controls the player can use. A control is interactable when its own switch is on,
// it is active and enabled, and no canvas group above it turns interaction off (popups fading out
// turn their group off so a second tap cannot land).

#include "engine/scene/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // What a tap on it may do now (see above).
  bool IsInteractable() const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
