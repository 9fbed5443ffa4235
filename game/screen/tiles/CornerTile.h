#pragma once
// The view of a corner tile: turned so its curved face shows which way the corner sends a ball, and
// a short bounce each time a slide reports its cell.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTimeline.h"
#include "gameplay/CornerTileModel.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Screen {

class CornerTile : public engine::Component {
 public:
  // The look at 0 degrees has its walls Left and Up; `rotationTransform` turns it, `bounceTimeline`
  // (may be null) plays on every bounce, `feedback` may be null.
  CornerTile(std::shared_ptr<Gameplay::CornerTileModel> model, IFeedbackService* feedback, engine::Node* rotationTransform,
             engine::TweenTimeline* bounceTimeline, float rotationOffset = 0)
      : model_(std::move(model)),
        feedback_(feedback),
        rotationTransform_(rotationTransform),
        bounceTimeline_(bounceTimeline),
        rotationOffset_(rotationOffset) {}

  // Degrees about the vertical axis that bring the Left-and-Up look onto the type's walls.
  static float AngleOf(Gameplay::CornerType type);

  const Gameplay::CornerTileModel& Model() const { return *model_; }

 protected:
  void OnEnable() override;
  void OnDisable() override { bounced_.Disconnect(); }

 private:
  std::shared_ptr<Gameplay::CornerTileModel> model_;
  IFeedbackService* feedback_;
  engine::Node* rotationTransform_;
  engine::TweenTimeline* bounceTimeline_;
  float rotationOffset_;
  engine::ScopedConnection bounced_;
};

}  // namespace BW::Screen
