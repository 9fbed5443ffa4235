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
  void NotifyLevelCompleted(LevelCategory category) override {
    storage_->SetLevelIndex(storage_->LevelIndex() + 1);
    LevelCompleted(category);
  }
  void DebugSetCurrentProgressData(int levelIndex) override { storage_->SetLevelIndex(levelIndex); }

 private:
  std::shared_ptr<IProgressStorage> storage_;
};

}  // namespace BW::Gameplay
