/*
 * Decides whether a level may carry a key; CollectKey saves only the level, so the caller adds the
 * key to the deposit itself.
 */
#include "economy/keys/KeyAvailabilityService.h"

#include "core/SaveKeys.h"

namespace BW::Economy {

int KeyAvailabilityService::LastCollectedLevel() const { return save_->LoadInt(Core::SaveKeys::KEY_COLLECTED_LEVEL, 0); }

bool KeyAvailabilityService::CanCreate(int level) const {
  if (!deposit_->IsEnabled()) return false;
  if (level < unlockLevel_) return false;
  const int last = LastCollectedLevel();
  if (level == last) return false;
  // A last level of 0 skips the interval. After 5 with interval 3, level 8 passes; widening
  // prevents overflow.
  if (last != 0 && static_cast<long long>(level) < static_cast<long long>(last) + levelInterval_) return false;
  return !deposit_->IsFull();
}

void KeyAvailabilityService::CollectKey(int level) { save_->Save(Core::SaveKeys::KEY_COLLECTED_LEVEL, level); }

}  // namespace BW::Economy
