/*
 * While enabled, holds one dependency of the banner's visibility under its own address, updates it
 * when the popup's overlap mark flips, and releases it when disabled.
 */
#include "ui/HideBannerPopup.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace BW::Ui {

void HideBannerPopup::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  auto ads = container.TryResolve<Ads::IAdsService>();
  if (!ads) engine::LogError("HideBannerPopup \"" + GetNode().Name() + "\": no IAdsService bound; the banner is left alone");
  Construct(std::move(ads));
}

void HideBannerPopup::Awake() {
  if (!popup_) popup_ = GetNode().GetComponent<UiSpawn::BaseUiSpawned>();
}

bool HideBannerPopup::GetDependencyValue() const {
  const UiSpawn::BaseUiSpawned* popup = popup_.Get();
  // Without allowOverlapped the result is false even when the popup is covered.
  return allowOverlapped && popup && popup->IsOverlapped();
}

void HideBannerPopup::OnEnable() {
  if (!adsService_) return;
  visibilityDependency_ = adsService_->BannerVisibility().GetDependency(this, GetDependencyValue());
  // Sets the value again so that it is current even if a dependency already existed under this
  // key.
  visibilityDependency_->SetValue(GetDependencyValue());
  if (UiSpawn::BaseUiSpawned* popup = popup_.Get()) {
    overlapped_ = popup->OverlappedChanged.Connect([this] {
      if (visibilityDependency_) visibilityDependency_->SetValue(GetDependencyValue());
    });
  }
}

void HideBannerPopup::OnDisable() {
  // Disconnected first, so no overlap change can reach a dependency that is being released.
  overlapped_.Disconnect();
  if (adsService_ && visibilityDependency_) adsService_->BannerVisibility().Release(this);
  visibilityDependency_.reset();
}

}  // namespace BW::Ui
