#pragma once
// The piggy bank as the level finish and the HUD see it: coins (and league stars) saved up per
// level, broken for a multiplied payout once full. The full economy behaviour lives with the
// service that implements this; the app binds a null bank (always empty, never full) until then.

#include <cstdint>

#include "engine/core/Signal.h"

namespace BW::Economy {

struct PiggyBankSettings {
  std::int32_t CoinsPerLevel = 10;
  std::int32_t Capacity = 100;
  float AddCoinsTweenDuration = 0.8f;     // the HUD panel's fill animation
  float CollectCoinsFeedbackDelay = 0.2f;  // before the bank-fill feedback of the level finish
};

class IPiggyBankModel {
 public:
  virtual ~IPiggyBankModel() = default;
  virtual std::int32_t Coins() const = 0;
  virtual std::int32_t Stars() const = 0;
  virtual std::int32_t Capacity() const = 0;
  bool IsFull() const { return Coins() >= Capacity(); }
  // True until the player breaks a bank for the first time: that one multiplies without an ad.
  virtual bool IsFirstTime() const = 0;

  engine::Signal<> CoinsChanged;
  engine::Signal<> CoinsReset;
};

class IPiggyBankService {
 public:
  virtual ~IPiggyBankService() = default;
  virtual IPiggyBankModel& Model() = 0;
  virtual const PiggyBankSettings& Settings() const = 0;
  // CoinsPerLevel coins, and one star when withExtraStars.
  virtual void AddCoins(bool withExtraStars) = 0;
  // Empties the bank (and clears IsFirstTime).
  virtual void Break() = 0;
  // Pays out a bank the last run left full.
  virtual void ProcessOnStart() = 0;
};

}  // namespace BW::Economy
