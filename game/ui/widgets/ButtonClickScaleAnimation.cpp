/*
 * Pointer events drive the scale tween and the button's Clicked signal drives the feedback. The
 * two paths share only the button that Awake finds on the same node.
 */
#include "ui/widgets/ButtonClickScaleAnimation.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace BW::Animations {

void ButtonClickScaleAnimation::Awake() {
  // The engine's buttons have no built-in press transition, so this feel is the only one.
  button_ = GetNode().GetComponent<engine::Button>();
  if (!button_) {
    engine::LogError("ButtonClickScaleAnimation on " + GetNode().Name() + " has no button next to it");
    return;
  }
  clicked_ = button_->Clicked.Connect([this] {
    if (!feedbackService_) return;
    // Both fields are read at the click, so they may be changed after waking.
    feedbackService_->Feedback(withDefaultFeedback ? Screen::FeedbackType::ButtonTap : customFeedbackType);
  });
}

void ButtonClickScaleAnimation::OnPointerDown(engine::PointerEventData&) {
  if (button_ && button_->Interactable()) ScaleTo(targetValue);
}

void ButtonClickScaleAnimation::OnPointerUp(engine::PointerEventData&) {
  if (button_ && button_->Interactable()) ScaleTo(1);
}

void ButtonClickScaleAnimation::ScaleTo(float scale) {
  // The new tween starts from the scale reached so far: a release at 0.9 grows from 0.9 to 1.
  tween_.Kill();
  tween_ = engine::DoScale(GetTarget(), scale, animationTime);
  tween_.SetLink(GetNode());
}

engine::Node& ButtonClickTargetScaleAnimation::GetTarget() {
  if (!target) target = GetNode().GetRef();
  return *target;
}

}  // namespace BW::Animations
