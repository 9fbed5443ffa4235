#include "screen/ball/BallMovement.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace BW::Screen {

Gameplay::GridVector BallMovement::LocalToCell(const glm::vec3& position) {
  return {static_cast<int>(std::nearbyint(position.x)), static_cast<int>(std::nearbyint(position.z))};
}

void BallMovement::OnEnable() {
  Place();
  translated_ = model_->Translated.Connect([this] {
    BeforeTranslated();
    GetNode().SetLocalPosition(CellToLocal(model_->Cell()));
  });
  // The end of a slide falls between frames; what happens there (the impact) sees the ball on
  // its end cell, not where the last frame left it.
  finished_ = model_->MoveTweenFinished.Connect([this] { Place(); });
}

void BallMovement::OnDisable() {
  translated_.Disconnect();
  finished_.Disconnect();
}

void BallMovement::LateUpdate(const engine::FrameTime&) { Place(); }

void BallMovement::Place() {
  const auto slide = driver_->SlideOf(*model_);
  if (!slide) {
    GetNode().SetLocalPosition(CellToLocal(model_->Cell()));
    return;
  }
  const glm::dvec2 at = slide->motion.Position(slide->elapsed);
  GetNode().SetLocalPosition({static_cast<float>(at.x), -0.5f, static_cast<float>(at.y)});
}

}  // namespace BW::Screen
