/*
 * Updates the ball's own state before raising the matching signal, so listeners read the new cell
 * and flag.
 */
#include "gameplay/BallModel.h"

#include <algorithm>

namespace BW::Gameplay {

void BallModel::Move(GridVector cell, GridVector direction) {
  const GridVector previous = cell_;
  cell_ = cell;
  lastMoveDirection_ = direction;
  movedThrough_.clear();
  MoveTriggered(previous, cell);
}

void BallModel::Translate(GridVector cell) {
  cell_ = cell;
  // Cleared before MoveThrough, whose duplicate check would otherwise swallow a target cell that
  // the slide had already crossed.
  movedThrough_.clear();
  Translated();
  MoveThrough(cell);
}

void BallModel::StartMovement(GridVector from, GridVector to, float duration) {
  isMoveTweenActive_ = true;
  MoveTweenStarted(from, to, duration);
}

void BallModel::FinishMovement() {
  isMoveTweenActive_ = false;
  MoveTweenFinished();
  MoveTweenPostFinished();
}

void BallModel::MoveThrough(GridVector cell) {
  if (std::find(movedThrough_.begin(), movedThrough_.end(), cell) != movedThrough_.end()) return;
  movedThrough_.push_back(cell);
  MovedThroughCell(cell);
}

}  // namespace BW::Gameplay
