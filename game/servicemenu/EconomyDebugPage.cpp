/*
 * Registers read-only lines that describe the player's wallets, piggy bank, key deposit and skins.
 * Each callback captures only the weak pointer it needs and locks it on every call, so the panel
 * neither keeps a scene's services alive nor shows stale values.
 */
#include "servicemenu/EconomyDebugPage.h"

#include <string>

#include <fmt/format.h>

#include "economy/IKeyDeposit.h"
#include "economy/IPiggyBankService.h"
#include "economy/ISkinSelection.h"
#include "economy/IWalletService.h"
#include "economy/Skins.h"
#include "engine/debug/DebugOptions.h"

namespace BW::ServiceMenu {

void EconomyDebugPage::Add(engine::DebugOptions& panel, EconomyServices services) {
  // The keys are string literals, which live for the whole run, so capturing the bare pointer
  // outlasts the loop.
  for (const char* key : {"coins", "passed_levels", "keys", "direction_hint"}) {
    panel.AddInfo(Category, key, [wallets = services.wallets, key]() -> std::string {
      const auto service = wallets.lock();
      const auto wallet = service ? service->GetByKey(key) : nullptr;
      // A missing service and a missing wallet both read "none", which stays distinct from an
      // empty wallet's "0".
      return wallet ? std::to_string(wallet->Count()) : "none";
    });
  }
  panel.AddInfo(Category, "Piggy bank", [bank = services.piggyBank]() -> std::string {
    const auto service = bank.lock();
    if (!service) return "none";
    const Economy::IPiggyBankModel& model = service->Model();
    // The last two parts appear only when they apply, as in "1500 of 1500 coins, 0 stars, full,
    // never broken".
    return fmt::format("{} of {} coins, {} stars{}{}", model.Coins(), model.Capacity(), model.Stars(),
                       model.IsFull() ? ", full" : "", model.IsFirstTime() ? ", never broken" : "");
  });
  panel.AddInfo(Category, "Key deposit", [keys = services.keys]() -> std::string {
    const auto deposit = keys.lock();
    if (!deposit) return "none";
    // A deposit that exists but is disabled reads "off", while "none" means there is no deposit
    // object.
    if (!deposit->IsEnabled()) return "off";
    return fmt::format("{} of {}{}", deposit->Count(), deposit->Capacity(), deposit->IsFull() ? ", full" : "");
  });
  panel.AddInfo(Category, "Skins", [skins = services.skins]() -> std::string {
    const auto selection = skins.lock();
    if (!selection) return "none";
    return fmt::format("ball {}, paint {}, field {}", selection->CurrentBall().WalletKey,
                       selection->CurrentPaint().WalletKey, selection->CurrentField().WalletKey);
  });
}

}  // namespace BW::ServiceMenu
