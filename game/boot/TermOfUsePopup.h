#pragma once
// The terms-of-use popup of the first launch: the agree button sets Allowed; a tap on the
// description's first link opens the terms, on its second the privacy policy. It fades in like
// every popup, over its own time: it is shown before the game's settings are at hand.

#include <memory>

#include "boot/PrivacyTypes.h"
#include "engine/app/UrlRegistry.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "ui/BaseUiSpawned.h"

namespace BW::Boot {

class TermOfUsePopup final : public Ui::UiSpawn::BaseUiSpawned, public engine::IPointerClickHandler {
 public:
  TermOfUsePopup() { useCustomTime = true; }

  engine::Button* agreeButton = nullptr;
  engine::Text* descriptionText = nullptr;

  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  bool Allowed() const { return allowed_; }
  void OnAllowedHandler() { allowed_ = true; }
  void OnPointerClick(engine::PointerEventData& event) override;
  // Opens the document of a link index (0 terms, 1 privacy policy); anything else does nothing.
  void OpenLink(int linkIndex) const;

 private:
  void OnEnable() override;
  void OnDisable() override { agreeClicked_.Disconnect(); }

  std::shared_ptr<LegalDocuments> legalDocuments_;
  std::shared_ptr<engine::UrlRegistry> urls_;
  engine::ScopedConnection agreeClicked_;
  bool allowed_ = false;
};

}  // namespace BW::Boot
