/*
 * Turns a corner tile's look to match its type when enabled, then answers each bounce the model
 * reports with the timeline and the feedback.
 */
#include "screen/tiles/CornerTile.h"

#include "engine/scene/Node.h"

namespace BW::Screen {

float CornerTile::AngleOf(Gameplay::CornerType type) {
  switch (type) {
    case Gameplay::CornerType::TopLeft: return 0;
    case Gameplay::CornerType::TopRight: return 90;
    case Gameplay::CornerType::BottomLeft: return 270;
    case Gameplay::CornerType::BottomRight: return 180;
  }
  return 0;
}

void CornerTile::OnEnable() {
  if (rotationTransform_) rotationTransform_->SetLocalEulerAngles({0, AngleOf(model_->Type()) + rotationOffset_, 0});
  bounced_ = model_->Bounced.Connect([this] {
    // Restarted, so a bounce that comes during the last one plays from its beginning.
    if (bounceTimeline_) bounceTimeline_->Restart();
    if (feedback_) feedback_->Feedback(FeedbackType::TileCorner);
  });
}

}  // namespace BW::Screen
