#include "economy/safe/TargetProvider.h"

#include <string>

#include "economy/WalletKey.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "screen/gamescreen/GameScreen.h"

namespace BW::Economy {
namespace {

// A HUD piece's target, held weakly: the screen may close while a prize is still on its way.
class HudTarget final : public Ui::IRewardTarget {
 public:
  HudTarget(engine::Component& component, Ui::IRewardTarget& target)
      : component_(&component), target_(&target), last_(target.Position()) {}
  glm::vec3 Position() const override {
    if (component_) last_ = target_->Position();
    return last_;
  }
  std::function<void()> Punch() override {
    if (!component_) return [] {};
    return target_->Punch();
  }

 private:
  engine::Ref<engine::Component> component_;
  Ui::IRewardTarget* target_;
  mutable glm::vec3 last_;
};

}  // namespace

std::shared_ptr<Ui::IRewardTarget> TargetProvider::GetByWallet(std::string_view walletKey) const {
  auto* screen = ui_ ? dynamic_cast<Screen::GameScreen*>(ui_->CurrentScreen()) : nullptr;
  if (!screen) {
    engine::LogError("Current screen is not GameScreen");
    return std::make_shared<NoPunchTarget>(glm::vec3(0.0f));
  }
  engine::Node* piece = nullptr;
  if (walletKey == WalletKey::Coins) {
    // Our coin flyer sits on the HUD's root, above the shop icon too, so the coins' piece is where
    // the flyer's own coins land on the counter.
    if (auto* counter = screen->Navigation().CoinCounter()) piece = &counter->Target();
  } else if (walletKey == WalletKey::DirectionHint) {
    piece = &screen->HintButton().GetNode();
  } else if (skins_ && skins_->IsSkinWallet(walletKey)) {
    piece = screen->Navigation().ShopIconTransform();
  }
  if (!piece) {
    engine::LogError("No target position found for wallet key: " + std::string(walletKey));
    return std::make_shared<NoPunchTarget>(glm::vec3(0.0f));
  }
  auto* target = piece->GetComponentInChildren<Ui::IRewardTarget>();
  if (!target) {
    engine::LogError("No IRewardTarget component found in " + piece->Name());
    return std::make_shared<NoPunchTarget>(piece->Position());
  }
  return std::make_shared<HudTarget>(*dynamic_cast<engine::Component*>(target), *target);
}

}  // namespace BW::Economy
