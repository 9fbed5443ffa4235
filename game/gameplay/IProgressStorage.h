#pragma once
// The persisted progress: the level index (completed levels, also the next level to play) and two
// score values kept for later use. Setting a value stores it at once.

namespace BW::Gameplay {

class IProgressStorage {
 public:
  virtual ~IProgressStorage() = default;
  virtual int LevelIndex() const = 0;
  virtual void SetLevelIndex(int value) = 0;
  virtual int UserScore() const = 0;
  virtual void SetUserScore(int value) = 0;
  virtual int UserScoreMoves() const = 0;
  virtual void SetUserScoreMoves(int value) = 0;
};

}  // namespace BW::Gameplay
