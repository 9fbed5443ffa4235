#pragma once
// The current safe as analytics reads it: three places, each a prize and its hit counter, and the
// cells opened so far. The safe itself comes with the economy's safe; this is the shape it keeps.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "economy/IWallet.h"
#include "economy/PaymentValue.h"

namespace BW::Economy {

struct SafeAwardValue {
  static constexpr std::int32_t REWARD_WALLET_THRESHOLD = 3;

  // The place's hit counter ("safe_award_1" ... "safe_award_3").
  std::shared_ptr<IWallet> PriceWallet;
  PaymentValue Award;

  std::int32_t LeftToCollect() const {
    return std::max(0, REWARD_WALLET_THRESHOLD - (PriceWallet ? PriceWallet->Count() : 0));
  }
  bool IsReadyToCollect() const { return LeftToCollect() == 0; }
};

struct SafeState {
  // Indices 0-11 of the opened cells, in opening order.
  std::vector<std::int32_t> OpenedCells;
  // In place order; none while no safe is prepared.
  std::optional<std::array<SafeAwardValue, 3>> AwardValues;
};

}  // namespace BW::Economy
