/*
 * Decides whether a mask clips a graphic: the mask must be enabled and have a shape, and the
 * graphic must lie below it.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Mask::MaskGraphic() const { return GetNode().GetComponent<Graphic>(); }

bool Mask::Clips(const Graphic& graphic) const {
  if (!IsActiveAndEnabled() || IsDestroyRequested()) return false;
  const Graphic* shape = MaskGraphic();
  return shape && shape != &graphic && graphic.GetNode().IsChildOf(GetNode());
}

}  // namespace engine
