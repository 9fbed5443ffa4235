#pragma once
// One ball of the level in play. The game model moves it (Move, Translate) and its driver (the
// ball view in the game, the SlideDriver headless) reports the slide back: StartMovement, every
// passed cell through MoveThrough, and FinishMovement. Owned by the game model; views only observe
// its events and call those three reports.

#include <vector>

#include "engine/core/Signal.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class IGameModel;

class BallModel {
 public:
  BallModel(int id, GridVector cell, IGameModel* model) : id_(id), model_(model), cell_(cell) {}
  BallModel(const BallModel&) = delete;
  BallModel& operator=(const BallModel&) = delete;

  // Index in the model's ball list.
  int Id() const { return id_; }
  IGameModel* Model() const { return model_; }
  GridVector Cell() const { return cell_; }
  // True from StartMovement to FinishMovement.
  bool IsMoveTweenActive() const { return isMoveTweenActive_; }
  GridVector LastMoveDirection() const { return lastMoveDirection_; }
  // Cells reported through MoveThrough since the last Move or Translate.
  const std::vector<GridVector>& MovedThroughCells() const { return movedThrough_; }

  // Sets the cell and direction of a new slide, clears the reported cells, raises MoveTriggered.
  void Move(GridVector cell, GridVector direction);
  // Puts the ball on a cell at once (portal jump): raises Translated, then reports the cell.
  void Translate(GridVector cell);
  // The driver started animating a slide of `duration` seconds.
  void StartMovement(GridVector from, GridVector to, float duration);
  // The driver finished the slide: MoveTweenFinished, then MoveTweenPostFinished.
  void FinishMovement();
  // The driver passed a cell; each cell is announced once per slide.
  void MoveThrough(GridVector cell);
  // The ball's whole move ended; raises MoveCompleted.
  void CompleteMove() { MoveCompleted(); }

  engine::Signal<GridVector, GridVector, float> MoveTweenStarted;  // from, to, duration
  engine::Signal<> MoveTweenFinished;
  engine::Signal<> MoveTweenPostFinished;  // the game model continues the move here
  engine::Signal<GridVector, GridVector> MoveTriggered;  // previous cell, new cell
  engine::Signal<> MoveCompleted;
  engine::Signal<> Translated;
  engine::Signal<GridVector> MovedThroughCell;

 private:
  std::vector<GridVector> movedThrough_;
  int id_;
  IGameModel* model_;
  GridVector cell_;
  bool isMoveTweenActive_ = false;
  GridVector lastMoveDirection_;
};

}  // namespace BW::Gameplay
