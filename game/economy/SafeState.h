#pragma once
// The current safe: three places, each a prize and its hit counter, the cells opened so far, whether
// a visit is in progress, and the skins first places have offered. Stored as "SAFE_DATA" by the safe
// state store; the hit counters are the wallets "safe_award_1" ... "safe_award_3".

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/IWallet.h"
#include "economy/PaymentValue.h"

namespace BW::Economy {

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

  std::int32_t LeftToCollect() const {
    return std::max(0, REWARD_WALLET_THRESHOLD - (PriceWallet ? PriceWallet->Count() : 0));
  }
  bool IsReadyToCollect() const { return LeftToCollect() == 0; }
};

struct SafeState {
  static constexpr std::int32_t ALL_CELLS_COUNT = 12;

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
};

}  // namespace BW::Economy
