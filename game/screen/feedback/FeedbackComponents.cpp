/*
 * Passes a component's feedback type to the injected service, or does nothing without one; the
 * toggle variant compares the state saved at press with that at click.
 */
#include "screen/feedback/FeedbackComponents.h"

#include "engine/scene/Node.h"
#include "engine/ui/Toggle.h"

namespace BW::Screen {

void FeedbackSource::Play() {
  if (feedback_) feedback_->Feedback(feedbackType);
}

void ToggleFeedback::Awake() {
  // A toggle assigned beforehand is kept.
  if (!toggle) toggle = GetNode().GetComponent<engine::Toggle>();
}

void ToggleFeedback::OnPointerDown(engine::PointerEventData&) {
  if (toggle) stateAtPress_ = toggle->IsOn();
}

void ToggleFeedback::OnPointerClick(engine::PointerEventData&) {
  if (toggle && toggle->IsOn() != stateAtPress_ && feedback_) feedback_->Feedback(feedbackType);
}

}  // namespace BW::Screen
