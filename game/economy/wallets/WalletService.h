#pragma once
// The stored wallets: each count is one int of the save service under "com.bw.wallet_<key>",
// written before CountChanged is raised. A count never wraps: a change past the 32-bit range stops
// at its end, with an error naming the wallet.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ISaveService.h"
#include "economy/IWalletService.h"
#include "economy/WalletsInitialCountData.h"
#include "economy/wallets/WalletsSettings.h"

namespace BW::Economy {

class Wallet final : public IWallet {
 public:
  // Writes initialCount when the store has no count for the key yet, then reads the stored count.
  Wallet(std::string key, std::int32_t initialCount, std::shared_ptr<Core::ISaveService> save);

  const std::string& Key() const override { return key_; }
  std::int32_t Count() const override { return count_; }
  engine::Signal<>& CountChanged() override { return countChanged_; }
  void Add(std::int32_t count) override;
  void Remove(std::int32_t count) override;
  void Set(std::int32_t count) override;

 private:
  void Change(std::int64_t wanted);

  std::string key_;
  std::string storageKey_;
  std::shared_ptr<Core::ISaveService> save_;
  std::int32_t count_ = 0;
  engine::Signal<> countChanged_;
};

class WalletService final : public IWalletService {
 public:
  // Builds every configured wallet once. A repeated key, or a missing "coins" or safe counter, is a
  // programming error (the settings loader never gives one).
  WalletService(std::shared_ptr<const WalletsSettings> settings, std::shared_ptr<Core::ISaveService> save,
                std::shared_ptr<const WalletsInitialCountData> initialCounts);

  std::shared_ptr<IWallet> GetByKey(std::string_view walletKey) override;
  bool EnoughFunds(const PaymentValue& price) override;
  bool ProcessTransaction(const Offer& offer) override;
  std::shared_ptr<IWallet> Coins() override { return coins_; }
  std::vector<std::shared_ptr<IWallet>> SafeAwards() override { return safeAwards_; }
  bool IsRewardedAdWallet(std::string_view walletKey) override;

 private:
  std::map<std::string, std::shared_ptr<IWallet>, std::less<>> wallets_;
  std::vector<std::string> rewardedAdKeys_;
  std::shared_ptr<IWallet> coins_;
  std::vector<std::shared_ptr<IWallet>> safeAwards_;
};

// Owned while the skin's wallet holds more than 0.
bool IsBought(IWalletService& wallets, std::string_view skinWalletKey);

}  // namespace BW::Economy
