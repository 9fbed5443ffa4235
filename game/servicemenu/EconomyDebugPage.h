#pragma once
// The debug panel's "Economy" page: what the player holds now, read each time the panel draws —
// the wallets, the piggy bank, the key deposit and the selected skins.

#include <memory>

namespace engine {
class DebugOptions;
}
namespace BW::Economy {
class IWalletService;
class IPiggyBankService;
class IKeyDeposit;
class ISkinSelection;
}  // namespace BW::Economy

namespace BW::ServiceMenu {

struct EconomyServices {
  std::weak_ptr<Economy::IWalletService> wallets;
  std::weak_ptr<Economy::IPiggyBankService> piggyBank;
  std::weak_ptr<Economy::IKeyDeposit> keys;
  std::weak_ptr<Economy::ISkinSelection> skins;
};

struct EconomyDebugPage {
  static constexpr const char* Category = "Economy";
  // Lines of a scene that has gone read "none".
  static void Add(engine::DebugOptions& panel, EconomyServices services);
};

}  // namespace BW::ServiceMenu
