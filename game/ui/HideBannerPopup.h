#pragma once
// Keeps the banner ad hidden while its popup is on screen. Placed on the node of a popup's
// BaseUiSpawned; while enabled it holds one dependency of the ads service's BannerVisibility, false
// (hide) unless allowOverlapped is set and another popup lies over this one.

#include <memory>

#include "ads/IAdsService.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"
#include "ui/BaseUiSpawned.h"
#include "utilities/flags/ObservableBool.h"

namespace BW::Ui {

class HideBannerPopup final : public engine::Component, public engine::IInjectable {
 public:
  bool allowOverlapped = false;

  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  void Construct(std::shared_ptr<Ads::IAdsService> adsService) { adsService_ = std::move(adsService); }

  // What this popup lets the banner do now.
  bool GetDependencyValue() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<UiSpawn::BaseUiSpawned> popup_;
  std::shared_ptr<Ads::IAdsService> adsService_;
  std::shared_ptr<Utilities::ObservableBool> visibilityDependency_;
  engine::ScopedConnection overlapped_;
};

}  // namespace BW::Ui
