/*
 * Looks up the UI controller at injection and opens the named popup on each click; without a
 * controller the error is logged once there and clicks do nothing.
 */
#include "ui/PopupTrigger.h"

#include "engine/core/Log.h"

namespace BW::Ui::UiSpawn {

void PopupTrigger::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  auto controller = container.TryResolve<IUiController>();
  if (!controller) engine::LogError("PopupTrigger \"" + GetNode().Name() + "\": no IUiController bound; its button opens nothing");
  Construct(std::move(controller));
}

void PopupTrigger::OnEnable() {
  engine::Button* target = button.Get();
  // Without a button there is nothing to connect.
  if (!target) return;
  click_ = target->Clicked.Connect([this] {
    if (uiController_) (void)uiController_->ShowPopup<BaseUiSpawned>(popupName);
  });
}

}  // namespace BW::Ui::UiSpawn
