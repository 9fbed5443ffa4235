/*
 * Offers a category's loop numbers behind an interface that hides which are fixed and which are
 * saved. CategoryLoopInfo answers the size and offset from its own fields and forwards the rest to
 * PersistenceState, which ties each value to its save key. Values are neither computed nor checked
 * here, so callers decide when a loop starts and what to store.
 */
#pragma once
// The loop of one level category: its fixed size and offset, and three persisted values read and
// written through the save service on every access (no cache):
//   "{category}_UNIQ_COMPLETED_LEVELS", "{category}_PASSED_LEVELS_WHEN_LOOP_STARTED", "{category}_LOOP_EFFECT".

#include <memory>
#include <string>

#include "core/ISaveService.h"
#include "gameplay/GameTypes.h"

namespace BW::Gameplay {

class ICategoryLoopInfo {
 public:
  // Lets an owner delete an implementation through a pointer to the interface.
  virtual ~ICategoryLoopInfo() = default;
  virtual int LevelsOffset() const = 0;
  virtual int PassedLevelsCountWhenCycleStart() const = 0;
  virtual void SetPassedLevelsCountWhenCycleStart(int value) = 0;
  virtual int CycleLevelEffect() const = 0;
  virtual void SetCycleLevelEffect(int value) = 0;
  virtual int LastPassedUniqLevelsCount() const = 0;
  virtual void SetLastPassedUniqLevelsCount(int value) = 0;
  virtual int TotalUniqLevels() const = 0;
};

class CategoryLoopInfo final : public ICategoryLoopInfo {
 public:
  // The persisted half of the loop's bookkeeping for one category.
  class PersistenceState {
   public:
    // The save service must not be null, since the accessors dereference it without a check.
    PersistenceState(std::shared_ptr<Core::ISaveService> saveService, LevelCategory category);
    // Falls back to 0, so a category with nothing saved looks the same as one saved with 0.
    int LastPassedUniqLevelsCount() const { return save_->LoadInt(uniqKey_, 0); }
    void SetLastPassedUniqLevelsCount(int value) { save_->Save(uniqKey_, value); }
    int PassedLevelsCountWhenCycleStart() const { return save_->LoadInt(cycleStartKey_, 0); }
    // Each setter writes one key on its own; starting a new loop with several changed values takes
    // one call per value.
    void SetPassedLevelsCountWhenCycleStart(int value) { save_->Save(cycleStartKey_, value); }
    int CycleLevelEffect() const { return save_->LoadInt(effectKey_, 0); }
    void SetCycleLevelEffect(int value) { save_->Save(effectKey_, value); }

   private:
    std::shared_ptr<Core::ISaveService> save_;
    // Changing the text of a category changes its keys, and values saved under the old ones are no
    // longer found.
    std::string uniqKey_;
    std::string cycleStartKey_;
    std::string effectKey_;
  };

  CategoryLoopInfo(int totalUniqLevels, int levelsOffset, PersistenceState state)
      : total_(totalUniqLevels), offset_(levelsOffset), state_(std::move(state)) {}

  int LevelsOffset() const override { return offset_; }
  int PassedLevelsCountWhenCycleStart() const override { return state_.PassedLevelsCountWhenCycleStart(); }
  void SetPassedLevelsCountWhenCycleStart(int value) override { state_.SetPassedLevelsCountWhenCycleStart(value); }
  int CycleLevelEffect() const override { return state_.CycleLevelEffect(); }
  void SetCycleLevelEffect(int value) override { state_.SetCycleLevelEffect(value); }
  int LastPassedUniqLevelsCount() const override { return state_.LastPassedUniqLevelsCount(); }
  void SetLastPassedUniqLevelsCount(int value) override { state_.SetLastPassedUniqLevelsCount(value); }
  int TotalUniqLevels() const override { return total_; }

 private:
  int total_;
  int offset_;
  PersistenceState state_;
};

}  // namespace BW::Gameplay
