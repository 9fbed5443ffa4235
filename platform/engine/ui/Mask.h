#pragma once
// Clips the graphics below its node to the shape of the graphic on its node, rotated or scaled as
// that graphic is (the renderer draws it into the stencil buffer). A RectMask clips to an upright
// screen rectangle instead, which is cheaper but wrong for turned content. With showMaskGraphic
// off the shape only clips and is not drawn itself. Masks nest: a graphic is clipped by each
// enabled mask above it.

#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class Mask : public Component {
 public:
  bool showMaskGraphic = true;

  // The graphic whose shape clips: the first on this node, or nullptr (then nothing is clipped).
  Graphic* MaskGraphic() const;
  // True when `graphic` is drawn clipped by this mask: enabled, below its node, and not the shape.
  bool Clips(const Graphic& graphic) const;
};

}  // namespace engine
