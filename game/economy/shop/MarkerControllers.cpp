/*
 * Ties skin badges to wallet counts. Handle builds an update closure, runs it once for the present
 * state, then connects it to wallet count changes; the level and safe controllers share one such
 * method and differ only in their price key.
 */
#include "economy/shop/MarkerControllers.h"

#include "economy/WalletKey.h"
#include "economy/wallets/WalletService.h"

namespace BW::Economy {

bool CoinMarkerController::CanHandle(const PaymentValue& price) const { return price.WalletKey == WalletKey::Coins; }

void CoinMarkerController::Handle(const std::string& skin, std::shared_ptr<Marker> marker, const PaymentValue& price) {
  // The weak pointer matters because connections_ lives with the controller: once a badge is
  // freed, the update does nothing, and the closure does not keep the badge alive.
  auto update = [wallets = wallets_.get(), skin, weak = std::weak_ptr<Marker>(marker), price] {
    if (auto badge = weak.lock()) badge->Set(!IsBought(*wallets, skin) && wallets->EnoughFunds(price));
  };
  update();
  connections_ += wallets_->Coins()->CountChanged().Connect(update);
  connections_ += wallets_->GetByKey(skin)->CountChanged().Connect(update);
}

void OwnedSkinMarkerController::Handle(const std::string& skin, std::shared_ptr<Marker> marker, const PaymentValue&) {
  auto update = [wallets = wallets_.get(), skin, weak = std::weak_ptr<Marker>(marker)] {
    if (auto badge = weak.lock()) badge->Set(IsBought(*wallets, skin));
  };
  update();
  connections_ += wallets_->GetByKey(skin)->CountChanged().Connect(update);
}

LevelMarkerController::LevelMarkerController(std::shared_ptr<IWalletService> wallets)
    : OwnedSkinMarkerController(std::move(wallets), WalletKey::PassedLevels) {}

SafeMarkerController::SafeMarkerController(std::shared_ptr<IWalletService> wallets)
    : OwnedSkinMarkerController(std::move(wallets), WalletKey::SafeAward1) {}

}  // namespace BW::Economy
