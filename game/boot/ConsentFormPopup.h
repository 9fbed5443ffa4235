#pragma once
// The consent form, drawn by the game for the consent platform: accept or decline, answered once,
// then the popup fades out and is gone.

#include <functional>
#include <memory>

#include "boot/BootPopupLayer.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "sdk/consent/ConsentPlatform.h"
#include "ui/BaseUiSpawned.h"

namespace BW::Boot {

class ConsentFormPopup final : public Ui::UiSpawn::BaseUiSpawned {
 public:
  ConsentFormPopup() { useCustomTime = true; }
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    if (auto settings = container.TryResolve<Screen::GameSettings>()) Construct(std::move(settings));
  }

  engine::Button* acceptButton = nullptr;
  engine::Button* declineButton = nullptr;

  // Raised once, with true for accept.
  engine::Signal<bool> Answered;
  bool IsAnswered() const { return answered_; }

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Answer(bool accepted);

  engine::ScopedConnection accept_;
  engine::ScopedConnection decline_;
  bool answered_ = false;
};

// Shows the form from its template on the boot's popup layer.
class ConsentFormPresenter final : public sdk::consent::IConsentForm {
 public:
  static constexpr const char* kTemplatePath = "Privacy/ConsentFormPopup";

  explicit ConsentFormPresenter(std::shared_ptr<BootPopupLayer> layer) : layer_(std::move(layer)) {}
  bool Show(std::function<void(bool accepted)> answered) override;

 private:
  std::shared_ptr<BootPopupLayer> layer_;
  engine::ScopedConnection answer_;
};

}  // namespace BW::Boot
