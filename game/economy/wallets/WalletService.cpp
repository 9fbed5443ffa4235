/*
 * Keeps counts in the save service and exchanges a price for a payout between two of them. Add,
 * Remove and Set all end in Wallet::Change, which limits the count, stores it and raises the
 * signal. WalletService builds its wallets once and then hands out shared pointers to the same
 * objects, so coins_ and safeAwards_ show the same counts as GetByKey. Those two are filled after
 * the wallets, because GetByKey throws for a key that is not there yet.
 */
#include "economy/wallets/WalletService.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/SaveKeys.h"
#include "economy/WalletKey.h"
#include "engine/core/Log.h"

namespace BW::Economy {

Wallet::Wallet(std::string key, std::int32_t initialCount, std::shared_ptr<Core::ISaveService> save)
    : key_(std::move(key)), storageKey_(Core::SaveKeys::GetWalletKey(key_)), save_(std::move(save)) {
  // The initial count is used only when the store has no entry. A stored 0 stays 0, so a wallet
  // that was spent is not filled again at the next start.
  if (!save_->HasKey(storageKey_)) save_->Save(storageKey_, static_cast<int>(initialCount));
  count_ = save_->LoadInt(storageKey_, 0);
}

// Widened to 64 bits before adding, so the sum cannot overflow and Change sees the true value.
void Wallet::Add(std::int32_t count) { Change(std::int64_t{count_} + count); }
void Wallet::Remove(std::int32_t count) { Change(std::int64_t{count_} - count); }
void Wallet::Set(std::int32_t count) { Change(count); }

// With 2147483646 held, adding 5 asks for 2147483651 and is kept at 2147483647 with an error. Zero
// is no limit: removing 5 from 3 leaves -2.
void Wallet::Change(std::int64_t wanted) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  const std::int64_t kept = std::clamp(wanted, low, high);
  if (kept != wanted)
    engine::LogError("Wallet '" + key_ + "': " + std::to_string(wanted) + " is outside the 32-bit range; kept at " +
                     std::to_string(kept));
  count_ = static_cast<std::int32_t>(kept);
  save_->Save(storageKey_, static_cast<int>(count_));
  // Raised even when the count has not changed, as after adding 0.
  countChanged_.Raise();
}

WalletService::WalletService(std::shared_ptr<const WalletsSettings> settings, std::shared_ptr<Core::ISaveService> save,
                             std::shared_ptr<const WalletsInitialCountData> initialCounts) {
  for (const WalletSettings& entry : settings->Wallets) {
    std::int32_t initial = entry.InitialCount;
    // A count given here replaces the one from the settings, but only as the initial count, so a
    // stored count still wins over both.
    if (initialCounts) {
      if (auto it = initialCounts->Counts.find(entry.Key); it != initialCounts->Counts.end()) initial = it->second;
    }
    auto wallet = std::make_shared<Wallet>(entry.Key, initial, save);
    if (!wallets_.emplace(entry.Key, std::move(wallet)).second)
      throw std::logic_error("WalletService: the wallet '" + entry.Key + "' is declared twice");
  }
  rewardedAdKeys_ = settings->RewardedAdWalletKeys;
  coins_ = GetByKey(WalletKey::Coins);
  for (const std::string& key : settings->SafeAwardsWalletKeys) safeAwards_.push_back(GetByKey(key));
}

std::shared_ptr<IWallet> WalletService::GetByKey(std::string_view walletKey) {
  auto it = wallets_.find(walletKey);
  if (it == wallets_.end()) throw std::logic_error("WalletService: no wallet '" + std::string(walletKey) + "'");
  return it->second;
}

// Holding exactly the price is enough, and a price of 0 passes with an empty wallet.
bool WalletService::EnoughFunds(const PaymentValue& price) { return GetByKey(price.WalletKey)->Count() >= price.Amount; }

bool WalletService::ProcessTransaction(const Offer& offer) {
  if (!EnoughFunds(offer.Price)) {
    TransactionFailed.Raise(offer);
    return false;
  }
  // Two separate changes, each stored and announced before the next step, so listeners of the
  // price wallet run before the payout is added. With one wallet on both sides, paying 2 coins for
  // 5 goes from 2 to 0 to 5.
  GetByKey(offer.Price.WalletKey)->Remove(offer.Price.Amount);
  GetByKey(offer.Payout.WalletKey)->Add(offer.Payout.Amount);
  return true;
}

bool WalletService::IsRewardedAdWallet(std::string_view walletKey) {
  return std::find(rewardedAdKeys_.begin(), rewardedAdKeys_.end(), walletKey) != rewardedAdKeys_.end();
}

bool IsBought(IWalletService& wallets, std::string_view skinWalletKey) {
  return wallets.GetByKey(skinWalletKey)->Count() > 0;
}

}  // namespace BW::Economy
