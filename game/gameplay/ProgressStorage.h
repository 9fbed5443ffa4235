#pragma once
// The progress kept through the save service. All three values are read once at creation, with
// out-of-range stored values read as the nearest allowed one (the stored value stays until the
// next set); every set saves at once, as given. The level index moves on through RaiseLevelIndex,
// which compares with the stored index in the write's own transaction, so a second process with
// an older cached index cannot take levels away from the first.

#include <memory>
#include <string_view>

#include "core/ISaveService.h"
#include "core/SaveKeys.h"
#include "gameplay/IProgressStorage.h"

namespace BW::Gameplay {

class ProgressStorage final : public IProgressStorage {
 public:
  static constexpr std::string_view kLevelIndexKey = Core::SaveKeys::USER_PROGRESS_KEY;
  static constexpr std::string_view kUserScoreKey = Core::SaveKeys::USER_SCORE_KEY;
  static constexpr std::string_view kUserScoreMovesKey = Core::SaveKeys::USER_SCORE_MOVES_KEY;

  explicit ProgressStorage(std::shared_ptr<Core::ISaveService> saveService);

  int LevelIndex() const override { return levelIndex_; }
  bool SetLevelIndex(int value) override;
  bool RaiseLevelIndex(int value) override;
  int UserScore() const override { return userScore_; }
  bool SetUserScore(int value) override;
  int UserScoreMoves() const override { return userScoreMoves_; }
  bool SetUserScoreMoves(int value) override;

 private:
  std::shared_ptr<Core::ISaveService> saveService_;
  int levelIndex_;
  int userScore_;
  int userScoreMoves_;
};

}  // namespace BW::Gameplay
