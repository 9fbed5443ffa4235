#pragma once
// The script around one level on the game screen: its start, its key pickup and its finish.

#include "gameplay/BallModel.h"

namespace BW::Screen {

class IGameScreenWorker {
 public:
  virtual ~IGameScreenWorker() = default;
  // Starts the level-finish sequence and returns; the sequence runs on by itself.
  virtual void OnGameResult() = 0;
  // The level has slid in: it starts taking swipes.
  virtual void OnStart() = 0;
  virtual void OnCollectKey(Gameplay::BallModel& ball) = 0;
};

}  // namespace BW::Screen
