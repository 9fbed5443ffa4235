/*
 * Shows the bank's fill and moves it in two ways: enabling and a reset set it at once, while added
 * coins and unfreezing tween it from the last level reached. prevCoins_ links the two as the start
 * of the next tween.
 */
#include "economy/hud/PiggyBankPanel.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Economy {

PiggyBankPanel::PiggyBankPanel(std::shared_ptr<IPiggyBankService> bank, engine::Text* progressText,
                               engine::Image* progressFill)
    : bank_(std::move(bank)) {
  if (progressText) text_ = progressText->GetRef<engine::Text>();
  if (progressFill) fill_ = progressFill->GetRef<engine::Image>();
}

void PiggyBankPanel::Freeze(bool value) {
  frozen_ = value;
  AnimateChangedCoins();
}

void PiggyBankPanel::OnEnable() {
  UpdateCoins();
  if (!bank_) return;
  connections_ += bank_->Model().CoinsChanged.Connect([this] { AnimateChangedCoins(); });
  connections_ += bank_->Model().CoinsReset.Connect([this] { UpdateCoins(); });
}

void PiggyBankPanel::OnDisable() { connections_ = {}; }

void PiggyBankPanel::UpdateCoins() {
  if (!bank_) return SetProgress(0, 1);
  prevCoins_ = bank_->Model().Coins();
  SetProgress(prevCoins_, bank_->Model().Capacity());
}

void PiggyBankPanel::AnimateChangedCoins() {
  // Returning before prevCoins_ changes lets several additions made while frozen play as one climb
  // after unfreezing.
  if (frozen_ || !bank_ || !IsActiveAndEnabled()) return;
  const int to = bank_->Model().Coins();
  const int capacity = bank_->Model().Capacity();
  if (to == prevCoins_) return;
  engine::Node& node = GetNode();
  engine::DoKill(node, true);
  engine::VirtualFloat(static_cast<float>(prevCoins_), static_cast<float>(to), bank_->Settings().AddCoinsTweenDuration,
                       [this, capacity](const float& v) { SetProgress(static_cast<int>(std::lround(v)), capacity); })
      .SetEase(engine::Ease::InOutSine)
      .SetLink(node);
  engine::DoPunchScale(node, glm::vec3(0.12f), 0.3, 6, 0.5f).SetLink(node);
  // Set to the target at once, not when the tween ends, so the next change starts from the full
  // earlier amount.
  prevCoins_ = to;
}

void PiggyBankPanel::SetProgress(int current, int capacity) {
  shown_ = current;
  // Rounding down keeps 100% for a full bank: 249 of 250 is 99.6 and shows 99%.
  const int percent = capacity > 0 ? static_cast<int>(std::floor(current * 100.0 / capacity)) : 0;
  if (engine::Text* text = text_.Get()) text->SetText(std::to_string(percent) + "%");
  if (engine::Image* fill = fill_.Get()) fill->fillAmount = static_cast<float>(percent) / 100.0f;
}

}  // namespace BW::Economy
