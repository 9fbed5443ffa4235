/*
 * Drives the ad notice's text, spinner, close buttons and tap-to-reveal state. The flag for
 * visible close buttons also selects the back-key provider, and the reveal flag lasts across
 * enabling until an accepted touch clears it. Scene references are checked before use, so a
 * template may leave parts out.
 */
#include "ui/AdsLoadingPopup.h"

#include "engine/localization/LocalizeStringEvent.h"
#include "engine/scene/Node.h"
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Ui {

void AdsLoadingPopup::Awake() {
  BaseUiSpawned::Awake();
  for (const auto& button : closeButtons)
    if (engine::Button* b = button.Get()) closeClicks_ += b->Clicked.Connect([this] { Close(); });
}

void AdsLoadingPopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (UiSpawn::PopupMate* mate = popupMate.Get()) mate->Show(true);
  // Applied again after the base class has run, so a request made before enabling still leaves the
  // popup transparent.
  if (tapToRevealRequired_) SetTapToReveal();
}

std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> AdsLoadingPopup::PrepareNativeButtonProvider() {
  if (isButtonsShowed_) return std::make_unique<NativeExitButton::DefaultNativeButtonProvider>(*this);
  return std::make_unique<NativeExitButton::NotSupportNativeButtonProvider>(*this);
}

void AdsLoadingPopup::ShowCloseButton(bool show) {
  // Set before the provider is rebuilt below, because PrepareNativeButtonProvider reads it.
  isButtonsShowed_ = show;
  for (const auto& container : closeButtonsContainers)
    if (engine::Node* node = container.Get()) node->SetActive(show);
  SetButtonProvider(PrepareNativeButtonProvider());
}

void AdsLoadingPopup::ShowText(const std::string& text) {
  engine::Text* description = descriptionText.Get();
  if (!description) return;
  // A plain text must not be overwritten by a localized entry shown before it.
  if (auto* listener = description->GetNode().GetComponent<engine::LocalizeStringEvent>())
    listener->SetStringReference(nullptr);
  description->SetText(text);
}

void AdsLoadingPopup::ShowText(std::shared_ptr<engine::LocalizedString> text) {
  if (engine::Text* description = descriptionText.Get()) Utilities::LocalizationUtils::Localize(*description, std::move(text));
}

void AdsLoadingPopup::ShowLoadingAnimation(bool show) {
  if (engine::Node* node = loadingAnimation.Get()) node->SetActive(show);
}

void AdsLoadingPopup::SetTapToReveal() {
  tapToRevealRequired_ = true;
  // Stopped before alpha is set, since a fade still running could raise it again.
  StopFade();
  if (engine::CanvasGroup* group = Group()) group->alpha = 0;
}

void AdsLoadingPopup::OnPointerDown(engine::PointerEventData&) {
  // A touch before the popup counts as shown is ignored and leaves the flag set, so a later one
  // can still reveal it.
  if (!IsShowed() || !tapToRevealRequired_) return;
  // Cleared so that the next OnEnable does not hide the popup again.
  tapToRevealRequired_ = false;
  if (engine::CanvasGroup* group = Group()) group->alpha = 1;
}

}  // namespace BW::Ui
