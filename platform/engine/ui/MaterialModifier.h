#pragma once
// A component on a UI graphic's node that changes the material the graphic is drawn with (an
// angle mask, a reveal effect). Graphic::MaterialForRendering asks every modifier on the node, in
// component order, each handed what the one before returned.

#include <memory>

#include "engine/render/Material.h"

namespace engine {

class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  // The material to draw with instead of `base` (which may be empty: the UI's default); return
  // `base` to leave it. Called when the UI draws, so keep it cheap: make a material once, reuse it.
  virtual std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> base) = 0;
};

}  // namespace engine
