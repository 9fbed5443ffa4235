/*
 * Lights the first icons of the row to match the wallet's count. Enabling, unfreezing and a wallet
 * change all end in Refresh, which reads the current count afresh, so changes missed while frozen
 * or disabled need no replay.
 */
#include "economy/hud/KeyCounter.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Economy {

KeyCounter::KeyCounter(std::shared_ptr<IWallet> keys, std::vector<engine::Node*> icons, engine::Node* keyTarget)
    : keys_(std::move(keys)) {
  for (engine::Node* icon : icons)
    if (icon) icons_.push_back(icon->GetRef());
  if (keyTarget) keyTarget_ = keyTarget->GetRef();
}

void KeyCounter::Freeze(bool value) {
  frozen_ = value;
  Refresh();
}

void KeyCounter::Punch() {
  engine::Node& node = GetNode();
  // Ends a punch still running, so quick repeats do not pile up on the scale.
  engine::DoKill(node, true);
  engine::DoPunchScale(node, glm::vec3(0.2f), 0.3, 6, 0.5f).SetLink(node);
}

engine::Node& KeyCounter::KeyTarget() const {
  engine::Node* target = keyTarget_.Get();
  return target ? *target : GetNode();
}

int KeyCounter::Shown() const {
  int shown = 0;
  for (const auto& icon : icons_)
    if (icon.Get() && icon.Get()->ActiveSelf()) ++shown;
  return shown;
}

void KeyCounter::OnEnable() {
  if (keys_) walletChanged_ = keys_->CountChanged().Connect([this] { Refresh(); });
  Refresh();
}

void KeyCounter::OnDisable() { walletChanged_ = {}; }

void KeyCounter::Refresh() {
  if (frozen_) return;
  const int count = keys_ ? keys_->Count() : 0;
  // With three icons and two keys, icons 0 and 1 light and 2 goes dark.
  for (std::size_t i = 0; i < icons_.size(); ++i)
    if (engine::Node* icon = icons_[i].Get()) icon->SetActive(static_cast<int>(i) < count);
}

}  // namespace BW::Economy
