#pragma once
// A rectangular grid of FieldCell, Height rows of Width cells, row 0 at the bottom. Stored flat in
// row order (index = y * Width + x) so copies and scans stay cheap on large fields.
// Access outside the grid is a programming error; callers that may step outside test Contains first.

#include <cassert>
#include <cstddef>
#include <vector>

#include "gameplay/FieldCell.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class FieldGrid {
 public:
  FieldGrid() = default;
  // A width x height grid filled with `fill`.
  FieldGrid(int width, int height, FieldCell fill = FieldCell::Wall);

  int Width() const { return width_; }
  int Height() const { return height_; }
  GridVector Size() const { return {width_, height_}; }
  bool Empty() const { return cells_.empty(); }
  std::size_t CellCount() const { return cells_.size(); }

  bool Contains(GridVector c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }
  // Row-order index of a cell inside the grid.
  std::size_t IndexOf(GridVector c) const {
    assert(Contains(c));
    return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c.x);
  }
  GridVector CellAt(std::size_t index) const {
    return {static_cast<int>(index % static_cast<std::size_t>(width_)),
            static_cast<int>(index / static_cast<std::size_t>(width_))};
  }

  FieldCell At(GridVector c) const { return cells_[IndexOf(c)]; }
  FieldCell At(int x, int y) const { return At(GridVector{x, y}); }
  void Set(GridVector c, FieldCell value) { cells_[IndexOf(c)] = value; }
  // A cell outside the grid reads as Wall.
  FieldCell AtOrWall(GridVector c) const { return Contains(c) ? At(c) : FieldCell::Wall; }

  // Number of cells holding `value`.
  int Count(FieldCell value) const;

  // All cells in row order.
  const std::vector<FieldCell>& Cells() const { return cells_; }
  std::vector<FieldCell>& MutableCells() { return cells_; }

  bool operator==(const FieldGrid&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<FieldCell> cells_;
};

}  // namespace BW::Gameplay
