#pragma once
// Drives the hint arrow for one level: hidden until the player buys the hint, then pointing the
// first ball's next swipe, re-aimed after every whole move of that ball, hidden when the level ends.
// It only reads the model and listens to it; the arrow's state can always be rebuilt from the model.

#include <glm/vec3.hpp>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/core/Signal.h"
#include "gameplay/FieldGrid.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class BallModel;
class FieldSolver;
class IGameModel;
class IHintArrow;

class DirectionHint {
 public:
  // The solver and the arrow must outlive the hint.
  DirectionHint(FieldSolver& solver, IHintArrow& arrow) : solver_(solver), arrow_(arrow) {}
  ~DirectionHint() {
    lifetime_.Cancel();
    Disable();
  }
  DirectionHint(const DirectionHint&) = delete;
  DirectionHint& operator=(const DirectionHint&) = delete;

  // Starts following a new level model: hides the arrow and listens for the hint's purchase and the
  // level's end. The first Init remembers the arrow's position as its offset within a cell; later
  // ones keep it. The model must outlive the hint or the next Init.
  void Init(IGameModel& model, glm::vec3 levelOffset);
  // Shows the arrow and aims it; from now on it is re-aimed after every move of the first ball.
  // A second activation only re-aims.
  void Activate();
  // Hides the arrow and stops following the ball.
  void Deactivate();
  // Aims the arrow at the next swipe. With no swipe that paints anything the arrow is hidden until
  // a later move opens one.
  void UpdatePath();
  // Stops listening to the model and the ball (the component being disabled).
  void Disable();

  bool IsActive() const { return active_; }

  // Cells from `cell` in `direction` before the first wall of `walls`.
  static int GetDistanceToWall(const FieldGrid& walls, GridVector cell, GridVector direction);

 private:
  FieldSolver& solver_;
  IHintArrow& arrow_;
  IGameModel* model_ = nullptr;
  BallModel* ball_ = nullptr;
  glm::vec3 levelOffset_{0.0f};
  std::optional<glm::vec3> arrowOffset_;  // the arrow's position at the first Init
  bool active_ = false;
  engine::CancellationTokenSource lifetime_;  // a raise under way may still hold the handlers below
  engine::ScopedConnection gameOver_;
  engine::ScopedConnection hintActivated_;
  engine::ScopedConnection ballMoveCompleted_;
};

}  // namespace BW::Gameplay
