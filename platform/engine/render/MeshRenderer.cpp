/*
 * Creates or copies a material for one renderer, then reuses it until another is set.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::OwnMaterial() {
  if (!material_) material_ = std::make_shared<Material>();
  else if (!ownsMaterial_) material_ = Material::MakeInstance(*material_);
  ownsMaterial_ = true;
  return *material_;
}

}  // namespace engine
