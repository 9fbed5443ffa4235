#pragma once
// The weekly league as the game screen sees it. While it is off (the app's null league until the
// league is built) nothing is counted and no league popup opens.

#include <cstdint>

#include "engine/async/Task.h"

namespace BW::Rating {

class IOrvikRatingService {
 public:
  virtual ~IOrvikRatingService() = default;
  virtual bool IsActive() const = 0;
  virtual void Init() = 0;
  virtual void NotifyLevelCompleted() = 0;
  // The week results and rewards popups, when there are unseen results.
  virtual engine::Task<> ProcessRatingResults() = 0;
  virtual engine::Task<> ProcessOnStart() = 0;
  virtual void AddPlayerScore(std::int32_t score, bool recalculateLastSeenPlace) = 0;
};

}  // namespace BW::Rating
