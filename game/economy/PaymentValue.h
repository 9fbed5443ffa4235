#pragma once
// A price or a payout: an amount of one wallet. Plain values, compared by both fields.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace BW::Economy {

struct PaymentValue {
  std::string WalletKey;
  std::int32_t Amount = 0;

  bool operator==(const PaymentValue&) const = default;
  // "key:amount".
  std::string ToString() const { return WalletKey + ":" + std::to_string(Amount); }
};

}  // namespace BW::Economy

template <>
struct std::hash<BW::Economy::PaymentValue> {
  std::size_t operator()(const BW::Economy::PaymentValue& v) const noexcept {
    return std::hash<std::string>{}(v.WalletKey) * 31u + std::hash<std::int32_t>{}(v.Amount);
  }
};
