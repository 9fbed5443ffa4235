#pragma once
// The rectangle of the game screen where the field shows: from its place and size it works out how
// much of the screen the HUD covers above and below, and hands that to the camera. The UI side only
// feeds it the rectangle's numbers each frame, so the sums stay testable without a canvas.

#include <glm/vec2.hpp>

#include "screen/field/GameCamera.h"

namespace BW::Screen {

struct FieldPanelGeometry {
  glm::vec2 Position{0};      // the panel's centre in screen pixels
  float RectHeight = 0;       // in UI units
  glm::vec2 LossyScale{1};    // UI units to pixels
  float TopMargin = 0;        // extra HUD room above and below, in UI units
  float BottomMargin = 0;
  float ScreenHeight = 1;     // pixels
};

struct FieldPanelMargins {
  float Top = 0;     // fractions of the screen height
  float Bottom = 0;
};

// The half height is taken with the panel's horizontal scale, as the game's layouts were tuned.
FieldPanelMargins CalculateFieldPanelMargins(const FieldPanelGeometry& panel);

// Reframes the camera when a panel has moved. The last seen position is one value for all the field
// panels of a screen (share one tracker between them); it starts at the origin.
class FieldPanelTracker {
 public:
  // True when the panel moved far enough to reframe the camera (then it did).
  bool Update(const FieldPanelGeometry& panel, GameCamera& camera);

 private:
  glm::vec2 lastSeen_{0};
};

}  // namespace BW::Screen
