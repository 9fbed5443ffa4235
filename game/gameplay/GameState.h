#pragma once
// The painting state of one level: the live cells that painting changes, the level's own field
// as the wall map, and the counters of the level in play. Owned by the game model; views read it.

#include <span>

#include "gameplay/FieldGrid.h"
#include "gameplay/Level.h"

namespace BW::Gameplay {

class GameState {
 public:
  // Takes the level's field as the wall map and a copy of it as the live cells, counts the Empty
  // cells, then paints the start cell.
  void SetLevel(const Level& level);
  // Paints each Empty cell of the path, in order; other cells stay as they are.
  void FillCells(std::span<const GridVector> path);
  void FillCell(GridVector cell) { FillCells(std::span<const GridVector>(&cell, 1)); }
  // True when the level's own field has a wall at the cell; outside the field counts as wall.
  bool HasWall(GridVector cell) const { return initialCells_.AtOrWall(cell) == FieldCell::Wall; }
  bool IsSolved() const { return leftEmptyCells_ <= 0; }

  const FieldGrid& Cells() const { return cells_; }
  const FieldGrid& InitialCells() const { return initialCells_; }
  int LeftEmptyCells() const { return leftEmptyCells_; }

  int MovesDone() const { return movesDone_; }
  void SetMovesDone(int value) { movesDone_ = value; }
  bool DirectionHintActivated() const { return directionHintActivated_; }
  void SetDirectionHintActivated(bool value) { directionHintActivated_ = value; }
  int ExtraBallsUsedCount() const { return extraBallsUsedCount_; }
  void SetExtraBallsUsedCount(int value) { extraBallsUsedCount_ = value; }

 private:
  FieldGrid cells_;
  FieldGrid initialCells_;
  int leftEmptyCells_ = 0;
  int movesDone_ = 0;
  bool directionHintActivated_ = false;
  int extraBallsUsedCount_ = 0;
};

}  // namespace BW::Gameplay
