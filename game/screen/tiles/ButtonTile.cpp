#include "screen/tiles/ButtonTile.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Screen {

ButtonTile::ButtonTile(std::shared_ptr<Gameplay::ButtonTileModel> model, std::shared_ptr<ServiceMenu::DebugOptions> options,
                       IFeedbackService* feedback, TileStateView* stateView, engine::Node* animatedTransform,
                       float animatedOffset)
    : model_(std::move(model)),
      options_(options ? std::move(options) : ServiceMenu::DebugOptions::Current()),
      feedback_(feedback),
      stateView_(stateView),
      animatedTransform_(animatedTransform),
      animatedOffset_(animatedOffset),
      restHeight_(animatedTransform ? animatedTransform->LocalPosition().y : 0.0f) {}

ButtonTile::State ButtonTile::GetState() const {
  if (model_->IsActive()) return State::Activated;
  if (model_->IsPassed()) return State::Passed;
  return State::Normal;
}

void ButtonTile::ShowState() {
  if (stateView_) stateView_->SetState(static_cast<int>(GetState()));
}

void ButtonTile::MoveCap(float height, double seconds, bool linear) {
  if (!animatedTransform_) return;
  engine::DoKill(*animatedTransform_);
  // Aimed at the rest height plus the offset rather than moved by it, so a rise that starts while
  // the cap is still settling never leaves it higher than one offset.
  engine::DoLocalMoveY(*animatedTransform_, height, seconds)
      .SetEase(linear ? engine::Ease::Linear : engine::Ease::OutQuad);
}

void ButtonTile::OnEnable() {
  ShowState();
  // A view enabled again shows the cap where its model says it is.
  if (animatedTransform_) {
    engine::DoKill(*animatedTransform_);
    glm::vec3 at = animatedTransform_->LocalPosition();
    at.y = model_->IsActive() ? restHeight_ + animatedOffset_ : restHeight_;
    animatedTransform_->SetLocalPosition(at);
  }
  connections_ += model_->Activated.Connect([this] {
    ShowState();
    MoveCap(restHeight_ + animatedOffset_, options_->ButtonTileActiveTime(), true);
    if (feedback_) feedback_->Feedback(FeedbackType::TileButtonUp);
  });
  connections_ += model_->Deactivated.Connect([this] {
    ShowState();
    MoveCap(restHeight_, kDropTime, false);
    if (feedback_) feedback_->Feedback(FeedbackType::TileButtonDown);
  });
  connections_ += model_->Passed.Connect([this] { ShowState(); });
}

void ButtonTile::OnDisable() { connections_.Clear(); }

}  // namespace BW::Screen
