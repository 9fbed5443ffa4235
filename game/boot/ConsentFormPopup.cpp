/*
 * Turns a click on either button into a single answer and passes it through the popup's Answered
 * signal to the callback given to Show.
 */
#include "boot/ConsentFormPopup.h"

#include "engine/scene/Scene.h"
#include "utilities/logging/DevLog.h"

namespace BW::Boot {

void ConsentFormPopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (acceptButton) accept_ = acceptButton->Clicked.Connect([this] { Answer(true); });
  if (declineButton) decline_ = declineButton->Clicked.Connect([this] { Answer(false); });
}

void ConsentFormPopup::OnDisable() {
  accept_.Disconnect();
  decline_.Disconnect();
}

void ConsentFormPopup::Answer(bool accepted) {
  if (answered_) return;
  // Set before the signal is raised, so a second click, or a handler that leads back here, stops
  // at the check above.
  answered_ = true;
  Answered(accepted);
  Close();
}

bool ConsentFormPresenter::Show(std::function<void(bool accepted)> answered) {
  engine::Node* node = layer_->Instantiate(kTemplatePath);
  ConsentFormPopup* popup = node ? node->GetComponent<ConsentFormPopup>() : nullptr;
  if (!popup) {
    Utilities::DevLog::Error(std::string("The consent form cannot be shown: no ConsentFormPopup at ") + kTemplatePath);
    // Without the component nothing on this node could answer or close it, so it is removed again.
    if (node) node->GetScene().Destroy(*node);
    return false;
  }
  answer_ = popup->Answered.Connect([answered = std::move(answered)](bool accepted) { answered(accepted); });
  return true;
}

}  // namespace BW::Boot
