#include "gameplay/GridVector.h"

#include <fmt/format.h>

namespace BW::Gameplay {

std::string ToString(GridVector v) { return fmt::format("({}, {})", v.x, v.y); }

std::string DirectionName(GridVector direction) {
  if (direction == GridVector::Up) return "Up";
  if (direction == GridVector::Right) return "Right";
  if (direction == GridVector::Down) return "Down";
  if (direction == GridVector::Left) return "Left";
  if (direction == GridVector::Zero) return "Zero";
  return ToString(direction);
}

}  // namespace BW::Gameplay
