#pragma once
// The player's current league and latest sorted rank, for the HUD, the level-end popup and the
// analytics user properties. The league model hands it the unlocked flag; while that flag is false
// a sort does not move the published rank.

#include <cstdint>

#include "engine/reactive/ObservableValue.h"

namespace BW::Rating {

class PlayerRatingObserver {
 public:
  const engine::IReadOnlyObservableValue<std::int32_t>& PlayerLeague() const { return playerLeague_; }
  // 0-based; -1 before the first sort of the player's league.
  const engine::IReadOnlyObservableValue<std::int32_t>& LastTimeSortedPlayerRank() const { return rank_; }

  void SetUnlockedSource(const engine::IReadOnlyObservableValue<bool>* unlocked) { unlocked_ = unlocked; }
  void NotifyPlayerLeagueChanged(std::int32_t league) { playerLeague_.SetValue(league); }
  void NotifyPlayerRankChanged(std::int32_t rank) {
    if (unlocked_ == nullptr || unlocked_->Value()) rank_.SetValue(rank);
  }

 private:
  engine::ObservableValue<std::int32_t> playerLeague_{0};
  engine::ObservableValue<std::int32_t> rank_{-1};
  const engine::IReadOnlyObservableValue<bool>* unlocked_ = nullptr;
};

}  // namespace BW::Rating
