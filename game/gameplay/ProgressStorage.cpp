#include "gameplay/ProgressStorage.h"

#include <algorithm>

namespace BW::Gameplay {

ProgressStorage::ProgressStorage(std::shared_ptr<Core::ISaveService> saveService)
    : saveService_(std::move(saveService)),
      levelIndex_(std::max(0, saveService_->LoadInt(kLevelIndexKey, 0))),
      userScore_(std::max(1, saveService_->LoadInt(kUserScoreKey, 1))),
      userScoreMoves_(std::max(0, saveService_->LoadInt(kUserScoreMovesKey, 0))) {}

void ProgressStorage::SetLevelIndex(int value) {
  levelIndex_ = value;
  saveService_->Save(kLevelIndexKey, value);
}

void ProgressStorage::SetUserScore(int value) {
  userScore_ = value;
  saveService_->Save(kUserScoreKey, value);
}

void ProgressStorage::SetUserScoreMoves(int value) {
  userScoreMoves_ = value;
  saveService_->Save(kUserScoreMovesKey, value);
}

}  // namespace BW::Gameplay
