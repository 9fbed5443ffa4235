#pragma once
// The keys the player holds toward the safe: "keys" wallet count, three places by default.

#include <cstdint>

namespace BW::Economy {

class IKeyDeposit {
 public:
  virtual ~IKeyDeposit() = default;
  virtual std::int32_t Capacity() const = 0;
  virtual bool IsEnabled() const = 0;
  // More keys than places but one: the safe opens.
  virtual bool IsFull() const = 0;
  virtual std::int32_t Count() const = 0;
  // No upper bound.
  virtual void Add(std::int32_t count) = 0;
};

}  // namespace BW::Economy
