/*
 * Connects to the StringChanged signal of its reference while the component is active and passes
 * each text on to OnUpdateString.
 */
#include "engine/localization/LocalizeStringEvent.h"

namespace engine {

void LocalizeStringEvent::SetStringReference(std::shared_ptr<LocalizedString> reference) {
  reference_ = std::move(reference);
  // Done even while inactive, so that the earlier reference can no longer push its text.
  connection_.Disconnect();
  if (IsActiveAndEnabled()) Listen();
}

void LocalizeStringEvent::RefreshString() {
  if (reference_) OnUpdateString(reference_->GetLocalizedString());
}

void LocalizeStringEvent::OnEnable() { Listen(); }

void LocalizeStringEvent::OnDisable() { connection_.Disconnect(); }

void LocalizeStringEvent::Listen() {
  if (!reference_) return;
  connection_ = reference_->StringChanged.Connect([this](const std::string& text) { OnUpdateString(text); });
  RefreshString();
}

}  // namespace engine
