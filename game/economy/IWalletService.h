#pragma once
// The registry of every configured wallet and the one operation that moves value between them.
// EnoughFunds and ProcessTransaction read the same counts, so a price shown as affordable is one the
// transaction accepts.

#include <memory>
#include <string_view>
#include <vector>

#include "economy/IWallet.h"
#include "economy/Offer.h"
#include "engine/core/Signal.h"

namespace BW::Economy {

class IWalletService {
 public:
  virtual ~IWalletService() = default;

  // Raised with the offer whose price the wallets do not cover.
  engine::Signal<const Offer&> TransactionFailed;

  // The wallet registered under the key; an unregistered key is a programming error.
  virtual std::shared_ptr<IWallet> GetByKey(std::string_view walletKey) = 0;
  // The price wallet holds at least the price's amount; a price of 0 or less is always affordable.
  virtual bool EnoughFunds(const PaymentValue& price) = 0;
  // Pays the price and adds the payout, giving true; or raises TransactionFailed and gives false.
  virtual bool ProcessTransaction(const Offer& offer) = 0;
  // The "coins" wallet.
  virtual std::shared_ptr<IWallet> Coins() = 0;
  // The safe's award counters, in the safe's order.
  virtual std::vector<std::shared_ptr<IWallet>> SafeAwards() = 0;
  // True when the wallet counts rewarded ads watched toward a skin.
  virtual bool IsRewardedAdWallet(std::string_view walletKey) = 0;
};

}  // namespace BW::Economy
