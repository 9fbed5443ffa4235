#pragma once
// A visit to the safe: three prizes prepared when it is shown, one key spent per opened cell, each
// cell a hit on one place drawn by weights, three hits make a place ready, and closing pays every
// ready place and starts over. A visit a kill interrupted ("IsDirty" in "SAFE_DATA") is settled at
// the next start. Log lines go to the category Safe.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "core/ISaveService.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "economy/SafeState.h"
#include "economy/keys/KeyDeposit.h"
#include "economy/safe/SafeSettings.h"
#include "economy/skins/SkinService.h"
#include "engine/async/Task.h"
#include "engine/random/IRandom.h"
#include "gameplay/IGameModel.h"

namespace BW::Economy {

// Reads and writes "SAFE_DATA": {"OpenedCells": [int], "Awards": [{"WalletKey", "Amount"} × 3] or
// null, "IsDirty": bool, "ShownSkins": [text]}, in that order.
class SafeStateStore {
 public:
  SafeStateStore(std::shared_ptr<Core::ISaveService> save, std::shared_ptr<IWalletService> wallets,
                 std::shared_ptr<const SafeAwardsSettings> settings)
      : save_(std::move(save)), wallets_(std::move(wallets)), settings_(std::move(settings)) {}

  // A record that does not parse, whose cells are out of range or repeated, whose prize list is not
  // three long or names prizes the settings no longer hold, is reported and the safe reset (hits,
  // cells and prizes cleared; the shown skins and the visit flag kept). Never throws.
  void Load(SafeState& state) const;
  void Save(const SafeState& state) const;
  // Clears the hits, the opened cells and the prizes, keeping the shown skins, and stores that.
  void Reset(SafeState& state, const std::string& why) const;

 private:
  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<const SafeAwardsSettings> settings_;
};

class SafeAwardGenerator {
 public:
  SafeAwardGenerator(std::shared_ptr<IWalletService> wallets, std::shared_ptr<const SafeAwardsSettings> settings,
                     std::shared_ptr<SkinService> skins, std::shared_ptr<engine::IRandom> random)
      : wallets_(std::move(wallets)), settings_(std::move(settings)), skins_(std::move(skins)), random_(std::move(random)) {}

  // First place a skin not owned (another category than the last one offered when it can; the very
  // first safe offers InitialFirstPlaceSkin), second a random prize, third the fixed one. One
  // Range draw for each of the first two places, even from a list of one; none for an extra award.
  std::array<SafeAwardValue, 3> Generate(SafeState& state);

 private:
  AwardData FirstPlace(SafeState& state);

  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<const SafeAwardsSettings> settings_;
  std::shared_ptr<SkinService> skins_;
  std::shared_ptr<engine::IRandom> random_;
};

// Second-place prizes paid into "x3_hint" are replaced by the first fallback prize; in first or
// third place they are settings errors (std::logic_error).
void ValidateSafeAwards(SafeState& state, const SafeAwardsSettings& settings);

class SafeService final : public ISafeService, public std::enable_shared_from_this<SafeService> {
 public:
  using LastModel = std::function<std::shared_ptr<Gameplay::IGameModel>()>;

  SafeService(std::shared_ptr<Ads::IAdsService> ads, std::shared_ptr<IWalletService> wallets,
              std::shared_ptr<SafeStateStore> store, std::shared_ptr<SafeAwardGenerator> generator,
              SafeOpenWeightsSettings weights, std::shared_ptr<const SafeAwardsSettings> awards,
              std::shared_ptr<KeyDeposit> deposit, std::shared_ptr<engine::IRandom> random,
              std::shared_ptr<Analytics::IAnalyticsService> analytics, LastModel lastModel);

  KeyDeposit& Deposit() const { return *deposit_; }
  const SafeState& State() const { return state_; }

  void ProcessOnStart() override;
  void Show();
  // The place the cell hit; nullptr (and nothing spent) without a key, without prizes, for an index
  // out of 0-11 or a cell already open. Every opened cell draws one Value, also when a single
  // unfinished place is left, so a scripted random source lines up with the cells.
  const SafeAwardValue* OpenCell(int cellIndex);
  bool IsCellOpened(int cellIndex) const;
  const SafeAwardValue& GetAwardValue(int index) const { return state_.AwardValues->at(static_cast<std::size_t>(index)); }
  int GetAwardIndex(const SafeAwardValue& value) const;
  bool ShouldBeClosed() const;
  std::vector<const SafeAwardValue*> GetReadyAwards() const;
  // Three keys for a watched ad ("add_keys"); true when it was watched.
  engine::Task<bool> ShowRewardedForKeys();
  void Close();

 private:
  int DrawPlace();
  void Track(void (Analytics::IAnalyticsService::*event)(const Analytics::SafeParamsProvider&,
                                                        const Analytics::GameModelParamsProvider&));

  std::shared_ptr<Ads::IAdsService> ads_;
  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<SafeStateStore> store_;
  std::shared_ptr<SafeAwardGenerator> generator_;
  SafeOpenWeightsSettings weights_;
  std::shared_ptr<const SafeAwardsSettings> awards_;
  std::shared_ptr<KeyDeposit> deposit_;
  std::shared_ptr<engine::IRandom> random_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  LastModel lastModel_;
  SafeState state_;
};

}  // namespace BW::Economy
