#pragma once
// Which levels carry a key. Level numbers are the game model's 1-based LevelNumber.
// Implemented with the keys and the key deposit; the level loader only asks CanCreate.

namespace BW::Economy {

class IKeyAvailabilityService {
 public:
  virtual ~IKeyAvailabilityService() = default;
  // Whether the level gets a key: keys on, the level at least "key_unlock_level", not the level
  // of the last collected key and at least "key_level_interval" after it, and the deposit not full.
  // No side effect.
  virtual bool CanCreate(int level) const = 0;
  // Keys on and the level at least "key_unlock_level".
  virtual bool IsUnlocked(int level) const = 0;
  // Remembers the level as the one of the last collected key ("KEY_COLLECTED_LEVEL").
  virtual void CollectKey(int level) = 0;
};

}  // namespace BW::Economy
