#pragma once
// The notice of rewarded ads: a spinner and "video coming soon" while an ad is fetched, close
// buttons and an error text when one failed to show. While its close buttons are hidden the back
// key is ignored. Set to tap-to-reveal it stays fully transparent (yet present and blocking) until
// the player touches it; its fade-in never reveals it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "ui/BaseUiSpawned.h"
#include "ui/PopupMate.h"

namespace BW::Ui {

class AdsLoadingPopup final : public UiSpawn::BaseUiSpawned, public engine::IPointerDownHandler {
 public:
  engine::Ref<UiSpawn::PopupMate> popupMate;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Node> loadingAnimation;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  std::vector<engine::Ref<engine::Node>> closeButtonsContainers;

  // Shows or hides every close button and picks the back-key handler to match.
  void ShowCloseButton(bool show);
  void ShowText(const std::string& text);
  // Follows the localized entry (and its locale changes).
  void ShowText(std::shared_ptr<engine::LocalizedString> text);
  void ShowLoadingAnimation(bool show);
  // Fully transparent until the first touch.
  void SetTapToReveal();

  bool IsButtonsShowed() const { return isButtonsShowed_; }
  bool TapToRevealRequired() const { return tapToRevealRequired_; }

  void OnPointerDown(engine::PointerEventData& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> PrepareNativeButtonProvider() override;

 private:
  bool isButtonsShowed_ = false;
  bool tapToRevealRequired_ = false;
  engine::ConnectionBag closeClicks_;
};

// The curtain between the two interstitials of a double interstitial; its look is its template.
class DoubleInterMatePopup final : public UiSpawn::BaseUiSpawned {};

}  // namespace BW::Ui
