/*
 * Keeps edited objects on whole cells and their looks in step with their fields. Tiles read their
 * cell from the node's position, while a wall's CellPosition field decides where its node stands.
 * The Refresh methods run every frame, so they set a material only when it has to change.
 */
#include "screen/tiles/LevelEditorComponents.h"

#include <cmath>
#include <sstream>

#include "screen/tiles/PortalTile.h"

namespace BW::Screen {

int RoundHalfToEven(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;
  auto whole = static_cast<int>(floor);
  // For -0.5 the floor is -1 and the fraction 0.5; -1 is odd, so the result is 0. The remainder of
  // a negative odd number is -1, hence the test against 0.
  if (fraction > 0.5f || (fraction == 0.5f && whole % 2 != 0)) ++whole;
  return whole;
}

Gameplay::GridVector EdCellElement::CellPosition() const {
  const glm::vec3& at = GetNode().LocalPosition();
  return {RoundHalfToEven(at.x), RoundHalfToEven(at.z)};
}

void EdCellElement::SetCellPosition(Gameplay::GridVector cell) {
  GetNode().SetLocalPosition({static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)});
}

void EdCellElement::Snap() { SetCellPosition(CellPosition()); }

void EdWall::AddMove(int move) {
  std::string joined;
  std::istringstream entries(moveText_);
  for (std::string entry; std::getline(entries, entry, ',');) {
    if (entry.empty()) continue;
    // Each kept entry brings its comma: "3,,5" becomes "3,5," before the new move is added.
    joined += entry + ",";
  }
  moveText_ = joined + std::to_string(move);
}

void EdWall::Refresh() {
  if (meshRenderer_) {
    const auto& wanted = IsImmutable ? immutableMaterial_ : defaultMaterial_;
    if (wanted && meshRenderer_->GetMaterial() != wanted) meshRenderer_->SetMaterial(wanted);
  }
  GetNode().SetLocalPosition({static_cast<float>(CellPosition.x), 0.0f, static_cast<float>(CellPosition.y)});
}

void EdPortalTile::Refresh() {
  // Once the copy exists, a later change of PortalId no longer recolours it.
  if (!portalRenderer_ || material_ || !baseMaterial_) return;
  material_ = engine::Material::MakeInstance(*baseMaterial_);
  const glm::vec4 color = PortalTile::ColorOf(PortalTile::DefaultColors, PortalId);
  // Only the colour comes from the id; the alpha stays the base material's.
  material_->color = glm::vec4(glm::vec3(color), material_->color.a);
  portalRenderer_->SetMaterial(material_);
}

}  // namespace BW::Screen
