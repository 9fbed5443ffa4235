/*
 * Connects level signals to the arrow. Init listens for the level's end and the hint's purchase,
 * Activate adds the ball's move signal, and aiming goes through UpdatePath, which takes a
 * direction from the solver and measures its straight run on the level's field. The solver must
 * already be set to the same model, because Init does not do it.
 */
#include "gameplay/DirectionHint.h"

#include "gameplay/FieldSolver.h"
#include "gameplay/IGameModel.h"
#include "gameplay/IHintArrow.h"
#include "gameplay/LifetimeGuard.h"

namespace BW::Gameplay {

void DirectionHint::Init(IGameModel& model, glm::vec3 levelOffset) {
  // Drops the previous level's connections and clears active_, so the next Activate connects to
  // the new ball.
  Disable();
  model_ = &model;
  levelOffset_ = levelOffset;
  // A model without balls leaves ball_ null, and then Activate and UpdatePath do nothing.
  ball_ = model.Balls().empty() ? nullptr : model.Balls().front().get();
  arrow_.Hide();
  // The arrow is reused from level to level and aiming moves it: only its first position, before
  // any aim, is its own offset.
  if (!arrowOffset_) arrowOffset_ = arrow_.LocalPosition();
  gameOver_ = model.GameOver.Connect(WhileAlive(lifetime_.Token(), [this] { Deactivate(); }));
  hintActivated_ = model.DirectionHintActivated.Connect(WhileAlive(lifetime_.Token(), [this] { Activate(); }));
}

void DirectionHint::Activate() {
  if (model_ == nullptr || ball_ == nullptr) return;
  if (!active_) {
    active_ = true;
    ballMoveCompleted_ = ball_->MoveCompleted.Connect(WhileAlive(lifetime_.Token(), [this] { UpdatePath(); }));
  }
  // UpdatePath may hide the arrow again when the solver finds no target.
  arrow_.Show();
  UpdatePath();
}

void DirectionHint::Deactivate() {
  active_ = false;
  ballMoveCompleted_.Disconnect();
  arrow_.Hide();
}

void DirectionHint::UpdatePath() {
  if (model_ == nullptr || ball_ == nullptr) return;
  const auto target = solver_.FindDirection();
  if (!target) {
    arrow_.Hide();
    return;
  }
  const GridVector cell = ball_->Cell();
  // Only walls count here: a corner or sticky tile on the way does not shorten the arrow.
  const int distance = GetDistanceToWall(model_->Level().Field, cell, target->Direction);
  const glm::vec3 offset = arrowOffset_.value_or(glm::vec3(0.0f));
  // Grid y runs along world z: cell (1, 1), level offset z 20 and arrow offset z -0.25 give z
  // 20.75.
  arrow_.SetLocalPosition({levelOffset_.x + static_cast<float>(cell.x) + offset.x, levelOffset_.y + offset.y,
                           levelOffset_.z + static_cast<float>(cell.y) + offset.z});
  arrow_.SetSize(static_cast<float>(distance) + 0.5f);
  arrow_.SetDirection(target->Direction);
  arrow_.Show();
}

void DirectionHint::Disable() {
  gameOver_.Disconnect();
  hintActivated_.Disconnect();
  ballMoveCompleted_.Disconnect();
  active_ = false;
}

int DirectionHint::GetDistanceToWall(const FieldGrid& walls, GridVector cell, GridVector direction) {
  // A zero step would stay on the same floor cell and loop for ever.
  if (direction == GridVector::Zero) return 0;
  int distance = 0;
  for (GridVector next = cell + direction; walls.AtOrWall(next) != FieldCell::Wall; next += direction) ++distance;
  return distance;
}

}  // namespace BW::Gameplay
