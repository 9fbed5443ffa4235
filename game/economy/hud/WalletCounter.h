#pragma once
// A HUD counter of one wallet (the coin counter). Coins still flying toward it are held back:
// it shows the wallet's count minus what is held, so the number climbs as the coins land. Changed
// is raised after every change of what it shows, wallet or held-back coins. Flying rewards land
// on its target node.

#include <cstdint>
#include <map>
#include <memory>

#include "economy/IWallet.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace BW::Economy {

class WalletCounter : public engine::Component {
 public:
  // `countText` and `target` live in the counter's subtree; target null: the counter's own node.
  WalletCounter(std::shared_ptr<IWallet> wallet, engine::Text* countText, engine::Node* target = nullptr);

  // The wallet's count minus the coins held back.
  std::int32_t Count() const;
  std::int32_t HeldBack() const;
  // Holds `count` coins back under a new identifier; the shown count drops at once.
  int DelayCoins(std::int32_t count);
  // Releases what is held under `id`; an identifier not held releases nothing.
  void CancelDelayedCoins(int id);
  void Punch();
  // Where flying rewards land (world position; in screen pixels for a UI node).
  glm::vec3 Position() const;
  engine::Node& Target() const;

  engine::Signal<> Changed;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();

  std::shared_ptr<IWallet> wallet_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Node> target_;
  std::map<int, std::int32_t> held_;
  int nextId_ = 1;
  engine::ScopedConnection walletChanged_;
};

}  // namespace BW::Economy
