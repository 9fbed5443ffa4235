#pragma once
// Paying Price yields Payout; a transaction moves value between two wallets along one offer.

#include "economy/PaymentValue.h"

namespace BW::Economy {

struct Offer {
  PaymentValue Price;
  PaymentValue Payout;

  bool operator==(const Offer&) const = default;
};

}  // namespace BW::Economy
