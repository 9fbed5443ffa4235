#pragma once
// Draws a mesh with a material at its node's world transform. The mesh and material are shared
// by default; SetMaterial(Material::MakeInstance(...)) gives this renderer its own copy.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  // None is allowed: nothing is drawn.
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  // A material set here is shared again until OwnMaterial() copies it.
  void SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
  }
  // Makes the material this renderer's own copy (once) and returns it for editing.
  Material& OwnMaterial();

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
