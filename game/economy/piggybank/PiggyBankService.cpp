/*
 * Fills the bank by a fixed amount per level and empties it by one of two routes. Break only
 * clears it and records the first break for good; ProcessOnStart pays a full bank into the coins
 * wallet and the rating, then clears it and leaves that record alone. Amounts live in the wallets,
 * so the model keeps no count of its own.
 */
#include "economy/piggybank/PiggyBankService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/SaveKeys.h"
#include "economy/WalletKey.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"

namespace BW::Economy {

PiggyBankSettings PiggyBankSettingsFromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  PiggyBankSettings settings;
  settings.CoinsPerLevel = reader.IntOr("CoinsPerLevel", settings.CoinsPerLevel);
  settings.Capacity = reader.IntOr("Capacity", settings.Capacity);
  // The value just read has already replaced the default, so a fresh PiggyBankSettings supplies it
  // again.
  if (settings.Capacity <= 0) {
    reader.Fail("Capacity", "must be above 0");
    settings.Capacity = PiggyBankSettings{}.Capacity;
  }
  settings.AddCoinsTweenDuration = reader.FloatOr("AddCoinsTweenDuration", settings.AddCoinsTweenDuration);
  settings.CollectCoinsFeedbackDelay = reader.FloatOr("CollectCoinsFeedbackDelay", settings.CollectCoinsFeedbackDelay);
  reader.LogErrors();
  return settings;
}

PiggyBankSettings LoadPiggyBankSettings(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!Screen::ReadSettingsFile(file, json, "the piggy bank's code defaults stand")) return {};
  return PiggyBankSettingsFromJson(json, file.string());
}

void PiggyBankModel::Add(std::int32_t amount, std::int32_t starsAmount) {
  // Both wallets change before the signal, so a listener that reads coins and stars sees the same
  // level's result in both.
  coins_->Add(amount);
  stars_->Add(starsAmount);
  CoinsChanged.Raise();
}

void PiggyBankModel::Reset() {
  coins_->Clear();
  stars_->Clear();
  CoinsReset.Raise();
}

PiggyBankService::PiggyBankService(std::shared_ptr<IWalletService> wallets, PiggyBankSettings settings,
                                   std::shared_ptr<Core::ISaveService> save, std::int32_t remoteCapacity,
                                   std::shared_ptr<Rating::IOrvikRatingService> rating)
    : wallets_(std::move(wallets)), settings_(settings), save_(std::move(save)), rating_(std::move(rating)) {
  std::int32_t capacity = remoteCapacity;
  if (capacity <= 0) {
    engine::LogError(fmt::format("Remote \"piggy_bank_capacity\" is {0}: a bank must hold at least one coin; {1} stands in",
                                 remoteCapacity, settings_.Capacity));
    capacity = settings_.Capacity;
  }
  model_ = std::make_shared<PiggyBankModel>(wallets_->GetByKey(WalletKey::PiggyBank), capacity,
                                            wallets_->GetByKey(WalletKey::PiggyBankStars));
  // The flag reads as false until the first break is saved, which makes a new player's bank a
  // first-time one.
  model_->SetFirstTime(!save_->LoadBool(Core::SaveKeys::PIGGY_BANK_BROKEN, false));
}

// Without the extra star the model still gets a 0, so coins and stars share one path and one
// signal.
void PiggyBankService::AddCoins(bool withExtraStars) { model_->Add(settings_.CoinsPerLevel, withExtraStars ? 1 : 0); }

void PiggyBankService::Break() {
  model_->Reset();
  save_->Save(Core::SaveKeys::PIGGY_BANK_BROKEN, true);
  model_->SetFirstTime(false);
}

void PiggyBankService::ProcessOnStart() {
  if (model_->Coins() < model_->Capacity()) return;
  // Both amounts are read before Reset, which sets the wallets to zero.
  const std::int32_t coins = model_->Coins();
  const std::int32_t stars = model_->Stars();
  engine::LogInfo(fmt::format("Piggy bank is full on start: add {0} coins, {1} stars", coins, stars));
  wallets_->Coins()->Add(coins);
  // Without a rating service or any stars, the coins are still paid.
  if (stars > 0 && rating_) rating_->AddPlayerScore(stars, true);
  model_->Reset();
}

}  // namespace BW::Economy
