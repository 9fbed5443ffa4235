/*
 * Serves reads from memory and writes through to the save service. The setters change the cached
 * value first, so it holds for the session whatever the save returns.
 */
#include "gameplay/ProgressStorage.h"

#include <algorithm>

namespace BW::Gameplay {

ProgressStorage::ProgressStorage(std::shared_ptr<Core::ISaveService> saveService)
    : saveService_(std::move(saveService)),
      levelIndex_(std::max(0, saveService_->LoadInt(kLevelIndexKey, 0))),
      userScore_(std::max(1, saveService_->LoadInt(kUserScoreKey, 1))),
      userScoreMoves_(std::max(0, saveService_->LoadInt(kUserScoreMovesKey, 0))) {}

bool ProgressStorage::SetLevelIndex(int value) {
  levelIndex_ = value;
  return saveService_->Save(kLevelIndexKey, value);
}

bool ProgressStorage::RaiseLevelIndex(int value) {
  const bool committed = saveService_->SaveAtLeast(kLevelIndexKey, value);
  // Reading back adopts a higher stored index: raising to 6 while 9 is stored caches 9. The max
  // keeps the cache from falling below the requested value.
  levelIndex_ = std::max(value, saveService_->LoadInt(kLevelIndexKey, value));
  return committed;
}

bool ProgressStorage::SetUserScore(int value) {
  userScore_ = value;
  return saveService_->Save(kUserScoreKey, value);
}

bool ProgressStorage::SetUserScoreMoves(int value) {
  userScoreMoves_ = value;
  return saveService_->Save(kUserScoreMovesKey, value);
}

}  // namespace BW::Gameplay
