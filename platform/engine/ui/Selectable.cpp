/*
 * Combines a control's own switch, its active state and its canvas groups' permission.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

}  // namespace engine
