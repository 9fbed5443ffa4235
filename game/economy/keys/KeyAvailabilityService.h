#pragma once
// Which levels carry a key: from "key_unlock_level" on, never twice on the level of the last
// collected key ("KEY_COLLECTED_LEVEL"), and at least "key_level_interval" levels after it. Only
// collecting moves that level, so a key shown but not taken is offered again on the next level.

#include <memory>

#include "core/ISaveService.h"
#include "economy/IKeyAvailabilityService.h"
#include "economy/keys/KeyDeposit.h"

namespace BW::Economy {

class KeyAvailabilityService final : public IKeyAvailabilityService {
 public:
  // The remote values are read once by the caller, when the scene is bound.
  KeyAvailabilityService(std::int32_t unlockLevel, std::int32_t levelInterval, std::shared_ptr<Core::ISaveService> save,
                         std::shared_ptr<const IKeyDeposit> deposit)
      : unlockLevel_(unlockLevel), levelInterval_(levelInterval), save_(std::move(save)), deposit_(std::move(deposit)) {}

  bool CanCreate(int level) const override;
  bool IsUnlocked(int level) const override { return deposit_->IsEnabled() && level >= unlockLevel_; }
  void CollectKey(int level) override;
  int LastCollectedLevel() const;

 private:
  std::int32_t unlockLevel_;
  std::int32_t levelInterval_;
  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<const IKeyDeposit> deposit_;
};

}  // namespace BW::Economy
