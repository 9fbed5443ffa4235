/*
 * Turns the field panel's place on the screen into the top and bottom shares the camera must leave
 * free, and passes them on once the panel moves.
 */
#include "screen/field/GameFieldPanel.h"

#include <glm/glm.hpp>

namespace BW::Screen {

FieldPanelMargins CalculateFieldPanelMargins(const FieldPanelGeometry& panel) {
  const float half = panel.RectHeight * panel.LossyScale.x * 0.5f;
  const float h = panel.ScreenHeight > 0 ? panel.ScreenHeight : 1;
  return {(panel.TopMargin * panel.LossyScale.y - (panel.Position.y + half) + h) / h,
          (panel.Position.y - half + panel.BottomMargin * panel.LossyScale.y) / h};
}

bool FieldPanelTracker::Update(const FieldPanelGeometry& panel, GameCamera& camera) {
  const glm::vec2 moved = panel.Position - lastSeen_;
  // Compares squared lengths, so moves under about 0.00001 are ignored.
  if (glm::dot(moved, moved) < 9.9999994e-11f) return false;
  lastSeen_ = panel.Position;
  const FieldPanelMargins margins = CalculateFieldPanelMargins(panel);
  camera.SetUiMargins(margins.Top, margins.Bottom);
  return true;
}

}  // namespace BW::Screen
