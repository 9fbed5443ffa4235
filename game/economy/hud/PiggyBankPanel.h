#pragma once
// The HUD's piggy-bank panel: how full the bank is, in percent and as a fill. Frozen while the
// level's coins fly to it; unfreezing animates the fill up to the bank's coins.

#include <memory>

#include "economy/IPiggyBankService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace BW::Economy {

class PiggyBankPanel : public engine::Component {
 public:
  PiggyBankPanel(std::shared_ptr<IPiggyBankService> bank, engine::Text* progressText, engine::Image* progressFill);

  void Freeze(bool value);
  bool IsFrozen() const { return frozen_; }
  // Coins the panel shows now (mid-animation too).
  int ShownCoins() const { return shown_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateCoins();
  void AnimateChangedCoins();
  void SetProgress(int current, int capacity);

  std::shared_ptr<IPiggyBankService> bank_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Image> fill_;
  int prevCoins_ = 0;
  int shown_ = 0;
  bool frozen_ = false;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
