/*
 * Paints the live cells of a level and keeps the count of Empty ones in step with them.
 */
#include "gameplay/GameState.h"

namespace BW::Gameplay {

void GameState::SetLevel(const Level& level) {
  initialCells_ = level.Field;
  cells_ = level.Field;
  leftEmptyCells_ = cells_.Count(FieldCell::Empty);
  // Painting lowers the count, so the cells are counted first.
  FillCell(level.StartPosition);
}

void GameState::FillCells(std::span<const GridVector> path) {
  for (GridVector cell : path) {
    if (cells_.Contains(cell) && cells_.At(cell) == FieldCell::Empty) {
      cells_.Set(cell, FieldCell::Filled);
      --leftEmptyCells_;
    }
  }
}

}  // namespace BW::Gameplay
