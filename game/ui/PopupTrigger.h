#pragma once
// A button that opens a popup by name (the rating, rating-info and name-editing popups are opened
// only this way). It holds one click handler while enabled.

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "ui/IUiController.h"

namespace BW::Ui::UiSpawn {

class PopupTrigger final : public engine::Component, public engine::IInjectable {
 public:
  engine::Ref<engine::Button> button;
  std::string popupName;

  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  void Construct(std::shared_ptr<IUiController> uiController) { uiController_ = std::move(uiController); }

 protected:
  void OnEnable() override;
  void OnDisable() override { click_.Disconnect(); }

 private:
  std::shared_ptr<IUiController> uiController_;
  engine::ScopedConnection click_;
};

}  // namespace BW::Ui::UiSpawn
