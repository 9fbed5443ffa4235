#pragma once
// The HUD's row of key icons, one lit per key in the "keys" wallet. Frozen while a collected key
// flies to it, so the new icon lights when the key arrives rather than when the ball touched it.

#include <memory>
#include <vector>

#include "economy/IWallet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace BW::Economy {

class KeyCounter : public engine::Component {
 public:
  // `icons` in order, `keyTarget` where a collected key flies; all in the counter's subtree.
  KeyCounter(std::shared_ptr<IWallet> keys, std::vector<engine::Node*> icons, engine::Node* keyTarget);

  // While frozen the icons do not follow the wallet; unfreezing shows its count at once.
  void Freeze(bool value);
  bool IsFrozen() const { return frozen_; }
  void Punch();
  engine::Node& KeyTarget() const;
  // Icons lit now.
  int Shown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();

  std::shared_ptr<IWallet> keys_;
  std::vector<engine::Ref<engine::Node>> icons_;
  engine::Ref<engine::Node> keyTarget_;
  bool frozen_ = false;
  engine::ScopedConnection walletChanged_;
};

}  // namespace BW::Economy
