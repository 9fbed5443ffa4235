#pragma once
// A button tile rises behind the ball that crossed it and blocks every ball like a wall until it
// drops again. Its state moves: down -> pressed (its ball is on it) -> raised -> down after the
// drop time. The ButtonTileService runs these steps; the tile view observes the events.

#include "engine/core/Signal.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class BallModel;

class ButtonTileModel {
 public:
  explicit ButtonTileModel(GridVector position) : position_(position) {}

  GridVector Position() const { return position_; }
  // Raised: blocks balls.
  bool IsActive() const { return isActive_; }
  // Its triggering ball has been on it.
  bool WasPressed() const { return wasPressed_; }
  // Pressed at least once in this level.
  bool IsPassed() const { return isPassed_; }
  // The ball whose slide last crossed it, or nullptr.
  BallModel* TriggeredBall() const { return triggeredBall_; }
  // A drop is pending.
  bool HasTimer() const { return hasTimer_; }

  void Trigger(BallModel* ball) { triggeredBall_ = ball; }
  void Press() {
    wasPressed_ = true;
    Pass();
  }
  void Pass() {
    if (isPassed_) return;
    isPassed_ = true;
    Passed();
  }
  void Activate() {
    isActive_ = true;
    Activated();
  }
  void Deactivate() {
    triggeredBall_ = nullptr;
    isActive_ = false;
    wasPressed_ = false;
    Deactivated();
  }

  engine::Signal<> Activated;
  engine::Signal<> Deactivated;
  engine::Signal<> Passed;

 private:
  friend class ButtonTileService;
  GridVector position_;
  bool isActive_ = false;
  bool wasPressed_ = false;
  bool isPassed_ = false;
  BallModel* triggeredBall_ = nullptr;
  bool hasTimer_ = false;
  double dropTime_ = 0;  // scaled frame-clock time of the pending drop
};

}  // namespace BW::Gameplay
