#pragma once
// A visit to the safe: three prizes prepared when it is shown, one key spent per opened cell, each
// cell a hit on one place drawn by weights, three hits make a place ready, and closing pays every
// ready place and starts over. A visit a kill interrupted ("IsDirty" in "SAFE_DATA") is settled at
// the next start. Log lines go to the category Safe.

#include <memory>
#include <string>
#include <vector>

#include "ads/IAdsService.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "economy/SafeState.h"
#include "economy/keys/KeyDeposit.h"
#include "economy/safe/SafeAnalytics.h"
#include "economy/safe/SafeAwardsValidator.h"
#include "economy/safe/SafeSettings.h"
#include "economy/skins/SkinService.h"
#include "engine/async/Task.h"
#include "engine/random/IRandom.h"

namespace BW::Economy {

class SafeAwardGenerator {
 public:
  SafeAwardGenerator(std::shared_ptr<IWalletService> wallets, std::shared_ptr<const SafeAwardsSettings> settings,
                     std::shared_ptr<ISkinService> skins, std::shared_ptr<engine::IRandom> random)
      : wallets_(std::move(wallets)), settings_(std::move(settings)), skins_(std::move(skins)), random_(std::move(random)) {}

  // First place a skin not owned (another category than the last one offered when it can; the very
  // first safe offers InitialFirstPlaceSkin), second a random prize, third the fixed one. One
  // Range draw for each of the first two places, even from a list of one; none for an extra award.
  std::array<SafeAwardValue, 3> Generate(SafeState& state);

 private:
  AwardData FirstPlace(SafeState& state);

  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<const SafeAwardsSettings> settings_;
  std::shared_ptr<ISkinService> skins_;
  std::shared_ptr<engine::IRandom> random_;
};

class SafeService final : public ISafeService, public std::enable_shared_from_this<SafeService> {
 public:
  // The weights come first: the container gives them, and resolves the rest.
  SafeService(SafeOpenWeightsSettings weights, std::shared_ptr<Ads::IAdsService> ads,
              std::shared_ptr<IWalletService> wallets, std::shared_ptr<SafeState> state,
              std::shared_ptr<SafeAwardGenerator> generator, std::shared_ptr<KeyDeposit> deposit,
              std::shared_ptr<engine::IRandom> random, std::shared_ptr<SafeAnalytics> analytics,
              std::shared_ptr<SafeAwardsValidator> awardsValidator);

  KeyDeposit& Deposit() const { return *deposit_; }
  const SafeState& State() const { return *state_; }

  void ProcessOnStart() override;
  void Show();
  // The place the cell hit; nullptr (and nothing spent) without a key, without prizes, for an index
  // out of 0-11 or a cell already open. Every opened cell draws one Value, also when a single
  // unfinished place is left, so a scripted random source lines up with the cells.
  const SafeAwardValue* OpenCell(int cellIndex);
  bool IsCellOpened(int cellIndex) const;
  const SafeAwardValue& GetAwardValue(int index) const { return state_->AwardValues->at(static_cast<std::size_t>(index)); }
  int GetAwardIndex(const SafeAwardValue& value) const;
  bool ShouldBeClosed() const;
  std::vector<const SafeAwardValue*> GetReadyAwards() const;
  // Three keys for a watched ad ("add_keys"); true when it was watched.
  engine::Task<bool> ShowRewardedForKeys();
  void Close();

 private:
  int DrawPlace();

  SafeOpenWeightsSettings weights_;
  std::shared_ptr<Ads::IAdsService> ads_;
  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<SafeState> state_;
  std::shared_ptr<SafeAwardGenerator> generator_;
  std::shared_ptr<KeyDeposit> deposit_;
  std::shared_ptr<engine::IRandom> random_;
  std::shared_ptr<SafeAnalytics> analytics_;
  std::shared_ptr<SafeAwardsValidator> validator_;
};

}  // namespace BW::Economy
