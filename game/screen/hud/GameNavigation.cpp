/*
 * Shows one level's model in the bar and turns taps into calls on that model or on the injected
 * actions. A restart needs a model from SetGameModel first, since OnRestart checks its state
 * before acting. Tap connections live in buttons_ from OnEnable to OnDisable, so a disabled bar
 * reacts to none of them.
 */
#include "screen/hud/GameNavigation.h"

#include "engine/scene/Node.h"

namespace BW::Screen {

GameNavigation::GameNavigation(Parts parts, Services services) : parts_(parts), services_(std::move(services)) {
  const bool league = services_.rating && services_.rating->IsActive();
  if (parts_.ratingButton) parts_.ratingButton->GetNode().SetActive(league);
}

void GameNavigation::SetGameModel(std::shared_ptr<Gameplay::IGameModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  if (parts_.levelLabel) parts_.levelLabel->SetLevel(*model_);
  UpdateKeyCounter();
}

void GameNavigation::UpdateKeyCounter() {
  if (!parts_.keyCounter || !model_) return;
  const bool unlocked = services_.keyAvailability && services_.keyAvailability->IsUnlocked(model_->LevelNumber());
  parts_.keyCounter->GetNode().SetActive(unlocked);
}

void GameNavigation::OnRestart() {
  // A tap while the level slides in or after it is solved would restart nothing.
  if (!model_ || model_->ResultType() != Gameplay::GameResultType::Started) return;
  // Reported before Restart, so analytics gets the model as the player left it.
  if (services_.analytics) services_.analytics->TrackRestart(*model_);
  model_->Restart();
}

void GameNavigation::OnEnable() {
  if (parts_.buttonRestart) buttons_ += parts_.buttonRestart->Clicked.Connect([this] { OnRestart(); });
  const auto connect = [this](engine::Button* button, const std::function<void()>& action) {
    // The action is copied into the handler, which then does not depend on the reference after
    // connect returns.
    if (button) buttons_ += button->Clicked.Connect([action] {
      if (action) action();
    });
  };
  connect(parts_.buttonSettings, services_.openSettings);
  connect(parts_.shopButton, services_.openShop);
  connect(parts_.coinCounterButton, services_.openShop);
}

void GameNavigation::OnDisable() { buttons_ = {}; }

}  // namespace BW::Screen
