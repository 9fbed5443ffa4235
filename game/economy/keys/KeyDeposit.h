#pragma once
// The keys toward the safe: the "keys" wallet, three places. Switched on only while the remote
// "key_level_interval" is above 0.

#include <memory>

#include "economy/IKeyDeposit.h"
#include "economy/IWallet.h"

namespace BW::Economy {

class KeyDeposit final : public IKeyDeposit {
 public:
  static constexpr std::int32_t kCapacity = 3;

  KeyDeposit(std::shared_ptr<IWallet> wallet, bool isEnabled) : wallet_(std::move(wallet)), enabled_(isEnabled) {}

  std::int32_t Capacity() const override { return kCapacity; }
  bool IsEnabled() const override { return enabled_; }
  bool IsFull() const override { return Count() > kCapacity - 1; }
  bool IsEmpty() const { return Count() == 0; }
  std::int32_t Count() const override { return wallet_->Count(); }
  void Add(std::int32_t count) override { wallet_->Add(count); }
  // One key; without a key nothing happens, so the deposit never goes below zero.
  void Remove() {
    if (!IsEmpty()) wallet_->Remove(1);
  }
  void Clear() { wallet_->Clear(); }
  IWallet& Wallet() const { return *wallet_; }

 private:
  std::shared_ptr<IWallet> wallet_;
  bool enabled_;
};

}  // namespace BW::Economy
