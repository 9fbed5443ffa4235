/*
 * Answers the progress queries from a single stored level index, so the three getters give the
 * same number whatever the category. Completions and skips ask the storage to raise that index,
 * while the debug setter writes it outright, can lower it and raises no LevelCompleted.
 */
#pragma once
// IUserProgressService over the persisted progress storage.

#include <memory>

#include "gameplay/IProgressStorage.h"
#include "gameplay/IUserProgressService.h"

namespace BW::Gameplay {

class UserProgressService final : public IUserProgressService {
 public:
  explicit UserProgressService(std::shared_ptr<IProgressStorage> storage) : storage_(std::move(storage)) {}

  int GetAllCompletedLevelsCount() const override { return storage_->LevelIndex(); }
  int GetRegularCompletedLevelsCount() const override { return storage_->LevelIndex(); }
  int GetCurrentProgressData(LevelCategory) const override { return storage_->LevelIndex(); }
  bool NotifyLevelCompleted(LevelCategory category) override;
  bool NotifyLevelsSkipped(LevelCategory category, int levelIndex) override;
  bool DebugSetCurrentProgressData(int levelIndex) override { return storage_->SetLevelIndex(levelIndex); }

 private:
  std::shared_ptr<IProgressStorage> storage_;
};

}  // namespace BW::Gameplay
