#pragma once
// A portal: a slide stops on it, and when the slide ends the ball jumps to its partner (the first
// other portal in the level's list with the same Id and another cell) and slides on. Owned by the
// game model; the tile view observes BallEntered and BallExited.

#include <cstdint>

#include "engine/core/Signal.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class PortalTileModel {
 public:
  PortalTileModel(std::int32_t portalId, GridVector position) : portalId_(portalId), position_(position) {}

  std::int32_t PortalId() const { return portalId_; }
  GridVector Position() const { return position_; }
  void EnterBall() { BallEntered(); }
  void ExitBall() { BallExited(); }

  engine::Signal<> BallEntered;
  engine::Signal<> BallExited;

 private:
  std::int32_t portalId_;
  GridVector position_;
};

}  // namespace BW::Gameplay
