/*
 * Mirrors a level's wall map in place and then picks a new start cell. Apply turns the effect into
 * one flip or both, and recomputes the start from the field as it stands afterwards. Apply does
 * not look at the tile lists, so callers ask Applicable first.
 */
#include "gameplay/LevelEffectApplier.h"

#include <algorithm>
#include <stdexcept>

namespace BW::Gameplay::LevelEffectApplier {

bool Applicable(const Level& level) { return !level.HasCustomTiles(); }

void FlipHorizontal(FieldGrid& field) {
  auto& cells = field.MutableCells();
  const auto width = static_cast<std::ptrdiff_t>(field.Width());
  for (auto row = cells.begin(); row != cells.end(); row += width) std::reverse(row, row + width);
}

void FlipVertical(FieldGrid& field) {
  auto& cells = field.MutableCells();
  const auto width = static_cast<std::size_t>(field.Width());
  // bottom is one past the row to swap, so height 0 needs no subtraction that would wrap. Height 5
  // swaps rows 0 and 4, then 1 and 3, and leaves row 2.
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(field.Height()); top + 1 < bottom; ++top, --bottom) {
    std::swap_ranges(cells.begin() + static_cast<std::ptrdiff_t>(top * width),
                     cells.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                     cells.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * width));
  }
}

GridVector CalculateStartPosition(const FieldGrid& field) {
  for (int x = 0; x < field.Width(); ++x) {
    for (int y = 0; y < field.Height(); ++y) {
      if (IsFloor(field.At(x, y))) return {x, y};
    }
  }
  throw std::invalid_argument("Cannot find ball position");
}

void Apply(Level& level, LevelEffect effect) {
  switch (effect) {
    // None returns early and so keeps the start given in the file.
    case LevelEffect::None: return;
    case LevelEffect::HorizontalFlip: FlipHorizontal(level.Field); break;
    case LevelEffect::VerticalFlip: FlipVertical(level.Field); break;
    case LevelEffect::FullFlip:
      FlipHorizontal(level.Field);
      FlipVertical(level.Field);
      break;
    default: throw std::invalid_argument("effect");
  }
  level.StartPosition = CalculateStartPosition(level.Field);
}

}  // namespace BW::Gameplay::LevelEffectApplier
