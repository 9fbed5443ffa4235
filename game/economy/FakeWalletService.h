#pragma once
// Test doubles of the wallets: in-memory counters with the real wallets' rules (change, then event;
// no floor at zero; one transaction path). For tests of the economy's clients; the stored wallets
// come with the economy itself.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "economy/IWalletService.h"
#include "economy/WalletKey.h"

namespace BW::Economy {

class FakeWallet final : public IWallet {
 public:
  FakeWallet(std::string key, std::int32_t count) : key_(std::move(key)), count_(count) {}

  const std::string& Key() const override { return key_; }
  std::int32_t Count() const override { return count_; }
  engine::Signal<>& CountChanged() override { return countChanged_; }
  void Add(std::int32_t count) override { Set(count_ + count); }
  void Remove(std::int32_t count) override { Set(count_ - count); }
  void Set(std::int32_t count) override {
    count_ = count;
    countChanged_.Raise();
  }

 private:
  std::string key_;
  std::int32_t count_;
  engine::Signal<> countChanged_;
};

class FakeWalletService final : public IWalletService {
 public:
  // Registers a wallet (or resets its count) and gives it.
  std::shared_ptr<FakeWallet> Put(std::string_view key, std::int32_t count) {
    auto wallet = std::make_shared<FakeWallet>(std::string(key), count);
    wallets_[std::string(key)] = wallet;
    return wallet;
  }

  std::shared_ptr<IWallet> GetByKey(std::string_view walletKey) override {
    auto it = wallets_.find(walletKey);
    if (it == wallets_.end()) throw std::logic_error("No wallet " + std::string(walletKey));
    return it->second;
  }
  bool EnoughFunds(const PaymentValue& price) override {
    return GetByKey(price.WalletKey)->Count() >= price.Amount;
  }
  bool ProcessTransaction(const Offer& offer) override {
    if (!EnoughFunds(offer.Price)) {
      TransactionFailed.Raise(offer);
      return false;
    }
    GetByKey(offer.Price.WalletKey)->Remove(offer.Price.Amount);
    GetByKey(offer.Payout.WalletKey)->Add(offer.Payout.Amount);
    return true;
  }
  std::shared_ptr<IWallet> Coins() override { return GetByKey(WalletKey::Coins); }
  std::vector<std::shared_ptr<IWallet>> SafeAwards() override { return {}; }
  bool IsRewardedAdWallet(std::string_view) override { return false; }

 private:
  std::map<std::string, std::shared_ptr<FakeWallet>, std::less<>> wallets_;
};

}  // namespace BW::Economy
