#pragma once
// What the player hears and feels of the ball: the move as a slide starts (as long as the slide
// lasts), and where the whole move ends, a hit, or the sticky tile's own sound when the ball stops
// on one.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "gameplay/BallModel.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Screen {

class BallSounds : public engine::Component {
 public:
  BallSounds(Gameplay::BallModel& model, std::shared_ptr<IFeedbackService> feedback)
      : model_(&model), feedback_(std::move(feedback)) {}

 protected:
  void OnEnable() override;
  void OnDisable() override { connections_.Clear(); }

 private:
  Gameplay::BallModel* model_;
  std::shared_ptr<IFeedbackService> feedback_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
