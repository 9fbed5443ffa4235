/*
 * Allocates the flat cell storage and counts cells by a linear scan.
 */
#include "gameplay/FieldGrid.h"

#include <algorithm>

namespace BW::Gameplay {

// Negative sizes become 0; cells_ is sized from the corrected members, so they must stay declared
// before it.
FieldGrid::FieldGrid(int width, int height, FieldCell fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

int FieldGrid::Count(FieldCell value) const {
  return static_cast<int>(std::count(cells_.begin(), cells_.end(), value));
}

}  // namespace BW::Gameplay
