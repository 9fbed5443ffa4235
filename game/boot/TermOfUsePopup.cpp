/*
 * Turns the player's taps into a flag and opened documents. Agreeing only sets the flag; the popup
 * stays open until whoever polls Allowed closes it. Link taps go from OnPointerClick to OpenLink
 * as an index.
 */
#include "boot/TermOfUsePopup.h"

#include "engine/ui/TextLinks.h"

namespace BW::Boot {

void TermOfUsePopup::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  // Settings and the URL registry are optional here: without the registry, links do nothing.
  if (auto settings = container.TryResolve<Screen::GameSettings>()) Construct(std::move(settings));
  legalDocuments_ = container.Resolve<LegalDocuments>();
  urls_ = container.TryResolve<engine::UrlRegistry>();
}

void TermOfUsePopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  // Connected on every enable, matching the disconnect in OnDisable.
  if (agreeButton) agreeClicked_ = agreeButton->Clicked.Connect([this] { OnAllowedHandler(); });
}

void TermOfUsePopup::OnPointerClick(engine::PointerEventData& event) {
  if (!descriptionText) return;
  OpenLink(engine::FindIntersectingLink(*descriptionText, event.position));
}

void TermOfUsePopup::OpenLink(int linkIndex) const {
  if (!legalDocuments_ || !urls_) return;
  if (linkIndex == 0) urls_->OpenUrl(legalDocuments_->TermsUrl());
  else if (linkIndex == 1) urls_->OpenUrl(legalDocuments_->PolicyUrl());
}

}  // namespace BW::Boot
