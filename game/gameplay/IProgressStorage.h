#pragma once
// The persisted progress: the level index (completed levels, also the next level to play) and two
// score values kept for later use. Setting a value stores it at once; each setter says whether the
// value was committed (false: the store could not write it, see ISaveService::SaveProblem).

namespace BW::Gameplay {

class IProgressStorage {
 public:
  virtual ~IProgressStorage() = default;
  virtual int LevelIndex() const = 0;
  // Sets the index as given, lower or higher: only for a reset or a debug level choice.
  virtual bool SetLevelIndex(int value) = 0;
  // Raises the stored index to value; never lowers what this or another process stored, and the
  // cached index becomes the larger of the two.
  virtual bool RaiseLevelIndex(int value) = 0;
  virtual int UserScore() const = 0;
  virtual bool SetUserScore(int value) = 0;
  virtual int UserScoreMoves() const = 0;
  virtual bool SetUserScoreMoves(int value) = 0;
};

}  // namespace BW::Gameplay
