#pragma once
// The piggy bank: CoinsPerLevel coins (and one league star while the league runs) per finished level,
// kept in the "piggy_bank" and "piggy_bank_stars" wallets, paid out through the multiplier popup or,
// when a run left it full, at the next start. "PIGGY_BANK_BROKEN" remembers the first break.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/ISaveService.h"
#include "economy/IPiggyBankService.h"
#include "economy/IWalletService.h"
#include "rating/IOrvikRatingService.h"

namespace BW::Economy {

// Reads assets/settings/piggy_bank.json; problems are logged naming the file and field and keep the
// code defaults. Capacity here is only the stand-in for a remote capacity that makes no sense.
PiggyBankSettings PiggyBankSettingsFromJson(const nlohmann::json& json, const std::string& source);
PiggyBankSettings LoadPiggyBankSettings(const std::filesystem::path& file);

class PiggyBankModel final : public IPiggyBankModel {
 public:
  PiggyBankModel(std::shared_ptr<IWallet> coins, std::int32_t capacity, std::shared_ptr<IWallet> stars)
      : coins_(std::move(coins)), stars_(std::move(stars)), capacity_(capacity) {}

  std::int32_t Coins() const override { return coins_->Count(); }
  std::int32_t Stars() const override { return stars_->Count(); }
  std::int32_t Capacity() const override { return capacity_; }
  bool IsFirstTime() const override { return firstTime_; }
  void SetFirstTime(bool value) { firstTime_ = value; }

  // No cap: a full bank goes on filling until it is emptied.
  void Add(std::int32_t amount, std::int32_t starsAmount);
  // Both wallets to 0, then CoinsReset.
  void Reset();

 private:
  std::shared_ptr<IWallet> coins_;
  std::shared_ptr<IWallet> stars_;
  std::int32_t capacity_;
  bool firstTime_ = true;
};

class PiggyBankService final : public IPiggyBankService {
 public:
  // The capacity is the remote "piggy_bank_capacity", read once here; one of 0 or less would make
  // the bank full after every level, so it is reported and settings.Capacity stands in.
  PiggyBankService(std::shared_ptr<IWalletService> wallets, PiggyBankSettings settings,
                   std::shared_ptr<Core::ISaveService> save, std::int32_t remoteCapacity,
                   std::shared_ptr<Rating::IOrvikRatingService> rating);

  IPiggyBankModel& Model() override { return *model_; }
  std::shared_ptr<PiggyBankModel> SharedModel() const { return model_; }
  const PiggyBankSettings& Settings() const override { return settings_; }
  void AddCoins(bool withExtraStars) override;
  void Break() override;
  void ProcessOnStart() override;

 private:
  std::shared_ptr<IWalletService> wallets_;
  PiggyBankSettings settings_;
  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<Rating::IOrvikRatingService> rating_;
  std::shared_ptr<PiggyBankModel> model_;
};

}  // namespace BW::Economy
