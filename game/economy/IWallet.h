#pragma once
// One named, persistent counter (coins, hint charges, keys, skin ownership...). Every change stores
// the new count before CountChanged is raised. Counts may go below zero: callers that spend check
// IWalletService::EnoughFunds first.

#include <cstdint>
#include <string>

#include "engine/core/Signal.h"

namespace BW::Economy {

class IWallet {
 public:
  virtual ~IWallet() = default;

  // The wallet key this wallet was built for.
  virtual const std::string& Key() const = 0;
  // The stored count.
  virtual std::int32_t Count() const = 0;
  // Raised after every change, once the new count is stored; no comparison with the old value.
  virtual engine::Signal<>& CountChanged() = 0;

  virtual void Add(std::int32_t count) = 0;
  // No floor at zero.
  virtual void Remove(std::int32_t count) = 0;
  virtual void Set(std::int32_t count) = 0;
  // Leaves 0 with a single CountChanged.
  void Clear() { Remove(Count()); }
};

}  // namespace BW::Economy
