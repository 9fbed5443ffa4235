#pragma once
// One table of shop offers. A skin's offer is the first whose payout names the skin's wallet.

#include <optional>
#include <string_view>

#include "economy/Offer.h"

namespace BW::Economy {

class IOfferStorage {
 public:
  virtual ~IOfferStorage() = default;

  // The shop shows this table's skin previews behind a cover.
  virtual bool HiddenPreviews() const = 0;
  // The first offer paying out into the wallet, or none (the skin is then free).
  virtual std::optional<Offer> FindByPayout(std::string_view walletKey) const = 0;
  // The first offer paying out into the wallet; none is a programming error.
  virtual Offer GetByPayout(std::string_view walletKey) const = 0;
};

}  // namespace BW::Economy
