#pragma once
// The current safe: three places, each a prize and its hit counter, the cells opened so far, whether
// a visit is in progress, and the skins first places have offered. Stored as "SAFE_DATA"; the hit
// counters are the wallets "safe_award_1" ... "safe_award_3", stored by the wallets themselves.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ISaveService.h"
#include "economy/IWallet.h"
#include "economy/IWalletService.h"
#include "economy/PaymentValue.h"

namespace BW::Economy {

struct SafeAwardsSettings;

// One prize as the settings describe it: what it pays, its pictures by sprite name, and whether it
// may stand in for a second-place prize that may no longer be given.
struct AwardData {
  PaymentValue Award;
  std::string Icon;
  std::string SubAwardIcon;
  std::string Cover;
  std::vector<std::string> FlySprites;
  std::vector<std::string> FlySubSprites;
  bool AllowAsFallback = false;

  std::vector<std::string> GetFlySprites() const { return FlySprites.empty() ? std::vector{Icon} : FlySprites; }
  std::vector<std::string> GetFlySubSprites() const { return FlySubSprites.empty() ? std::vector{Icon} : FlySubSprites; }
};

struct SafeAwardValue {
  static constexpr std::int32_t REWARD_WALLET_THRESHOLD = 3;

  // The place's hit counter ("safe_award_1" ... "safe_award_3").
  std::shared_ptr<IWallet> PriceWallet;
  PaymentValue Award;
  AwardData Data{};

  static SafeAwardValue From(std::shared_ptr<IWallet> counter, const AwardData& data) {
    return {std::move(counter), data.Award, data};
  }

  std::int32_t LeftToCollect() const {
    return std::max(0, REWARD_WALLET_THRESHOLD - (PriceWallet ? PriceWallet->Count() : 0));
  }
  bool IsReadyToCollect() const { return LeftToCollect() == 0; }
};

class SafeState {
 public:
  static constexpr std::int32_t ALL_CELLS_COUNT = 12;

  // A state held in memory only: Load, Save and Reset are programming errors (std::logic_error).
  SafeState() = default;
  SafeState(std::shared_ptr<Core::ISaveService> save, std::shared_ptr<IWalletService> wallets,
            std::shared_ptr<const SafeAwardsSettings> settings)
      : save_(std::move(save)), wallets_(std::move(wallets)), settings_(std::move(settings)) {}

  // Reads "SAFE_DATA": {"OpenedCells": [int], "Awards": [{"WalletKey", "Amount"} x 3] or null,
  // "IsDirty": bool, "ShownSkins": [text]}. A record that does not parse, whose cells are out of
  // range or repeated, whose prize list is not three long or names prizes the settings no longer
  // hold, is reported and the safe reset (hits, cells and prizes cleared; the shown skins and the
  // visit flag kept). Never throws for stored data.
  void Load();
  // Writes "SAFE_DATA", its fields in the order above.
  void Save() const;
  // Clears the hits, the opened cells and the prizes, keeping the shown skins, and stores that.
  void Reset(const std::string& why);

  // Indices 0-11 of the opened cells, in opening order.
  std::vector<std::int32_t> OpenedCells;
  // In place order; none while no safe is prepared.
  std::optional<std::array<SafeAwardValue, 3>> AwardValues;
  // A cell was opened since the safe was last closed.
  bool IsDirty = false;
  // Wallet keys of the skins first places have offered, oldest first.
  std::vector<std::string> ShownSkins;
  // "SAFE_DATA" was ever written.
  bool GeneratedOnce = false;

 private:
  void RequireStore() const;

  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<IWalletService> wallets_;
  std::shared_ptr<const SafeAwardsSettings> settings_;
};

}  // namespace BW::Economy
