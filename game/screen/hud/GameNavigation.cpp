#include "screen/hud/GameNavigation.h"

#include "engine/scene/Node.h"

namespace BW::Screen {

namespace {
template <class T>
engine::Ref<T> RefOf(T* component) {
  return component ? component->template GetRef<T>() : engine::Ref<T>();
}
}  // namespace

GameNavigation::GameNavigation(Parts parts, Services services) : parts_(parts), services_(std::move(services)) {
  refs_ = {RefOf(parts.buttonRestart),
           RefOf(parts.levelLabel),
           RefOf(parts.coinCounter),
           RefOf(parts.piggyBankPanel),
           parts.shopIconTransform ? parts.shopIconTransform->GetRef() : engine::Ref<engine::Node>(),
           RefOf(parts.flyCounterCoins),
           RefOf(parts.keyCounter),
           RefOf(parts.ratingButton)};
  const bool league = services_.rating && services_.rating->IsActive();
  if (parts_.ratingButton) parts_.ratingButton->GetNode().SetActive(league);
}

void GameNavigation::SetGameModel(std::shared_ptr<Gameplay::IGameModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  if (LevelLabel* label = Label()) label->SetLevel(*model_);
  UpdateKeyCounter();
}

void GameNavigation::UpdateKeyCounter() {
  Economy::KeyCounter* keys = KeyCounter();
  if (!keys || !model_) return;
  const bool unlocked = services_.keyAvailability && services_.keyAvailability->IsUnlocked(model_->LevelNumber());
  keys->GetNode().SetActive(unlocked);
}

void GameNavigation::OnRestart() {
  // A tap while the level slides in or after it is solved would restart nothing.
  if (!model_ || model_->ResultType() != Gameplay::GameResultType::Started) return;
  if (services_.analytics) services_.analytics->TrackRestart(*model_);
  model_->Restart();
}

void GameNavigation::OnEnable() {
  if (parts_.buttonRestart) buttons_ += parts_.buttonRestart->Clicked.Connect([this] { OnRestart(); });
  const auto connect = [this](engine::Button* button, const std::function<void()>& action) {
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
