/*
 * Turns the ball model's move signals into feedback calls; the connections last from enable to
 * disable.
 */
#include "screen/ball/BallSounds.h"

#include "gameplay/IGameModel.h"

namespace BW::Screen {

void BallSounds::OnEnable() {
  if (!feedback_) return;
  connections_ += model_->MoveTweenStarted.Connect(
      [this](Gameplay::GridVector, Gameplay::GridVector, float duration) { feedback_->Feedback(FeedbackType::BallMove, duration); });
  connections_ += model_->MoveCompleted.Connect([this] {
    const Gameplay::IGameModel* game = model_->Model();
    // A ball with no game to ask gets the plain hit.
    feedback_->Feedback(game && game->IsStickyTile(model_->Cell()) ? FeedbackType::TileSticky : FeedbackType::BallHit);
  });
}

}  // namespace BW::Screen
