/*
 * Shows a wallet's count less the coins still in flight. A caller takes an id from DelayCoins when
 * coins set off and hands it to CancelDelayedCoins when they land; both refresh the text, as does
 * a wallet change while the counter is enabled.
 */
#include "economy/hud/WalletCounter.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Economy {

WalletCounter::WalletCounter(std::shared_ptr<IWallet> wallet, engine::Text* countText, engine::Node* target)
    : wallet_(std::move(wallet)) {
  if (countText) text_ = countText->GetRef<engine::Text>();
  if (target) target_ = target->GetRef();
}

std::int32_t WalletCounter::HeldBack() const {
  std::int32_t sum = 0;
  for (const auto& [id, count] : held_) sum += count;
  return sum;
}

std::int32_t WalletCounter::Count() const { return (wallet_ ? wallet_->Count() : 0) - HeldBack(); }

int WalletCounter::DelayCoins(std::int32_t count) {
  // Each hold has its own id, so equal amounts stay apart. With 50 in the wallet and holds of 10
  // and 5 it shows 35; releasing the first gives 45.
  const int id = nextId_++;
  held_[id] = count;
  Refresh();
  return id;
}

void WalletCounter::CancelDelayedCoins(int id) {
  held_.erase(id);
  Refresh();
}

void WalletCounter::Punch() {
  engine::Node& node = GetNode();
  engine::DoKill(node, true);
  engine::DoPunchScale(node, glm::vec3(0.18f), 0.3, 6, 0.5f).SetLink(node);
}

engine::Node& WalletCounter::Target() const {
  engine::Node* target = target_.Get();
  return target ? *target : GetNode();
}

glm::vec3 WalletCounter::Position() const { return Target().Position(); }

void WalletCounter::OnEnable() {
  if (wallet_) walletChanged_ = wallet_->CountChanged().Connect([this] { Refresh(); });
  Refresh();
}

void WalletCounter::OnDisable() { walletChanged_ = {}; }

void WalletCounter::Refresh() {
  if (engine::Text* text = text_.Get()) text->SetText(std::to_string(Count()));
  Changed.Raise();
}

}  // namespace BW::Economy
