/*
 * Converts grid directions to and from text: names for reading, and the single letters of move
 * strings. DirectionFromLetter and DirectionLetter undo each other for the four unit directions
 * only.
 */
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
  // Longer or diagonal steps have no name: (2, 0) gives "(2, 0)", not "Right".
  return ToString(direction);
}

std::optional<GridVector> DirectionFromLetter(char letter) {
  switch (letter) {
    case 'U': return GridVector::Up;
    case 'R': return GridVector::Right;
    case 'D': return GridVector::Down;
    case 'L': return GridVector::Left;
    // Lower-case letters end here too: 'u' is no direction.
    default: return std::nullopt;
  }
}

char DirectionLetter(GridVector direction) {
  if (direction == GridVector::Up) return 'U';
  if (direction == GridVector::Right) return 'R';
  if (direction == GridVector::Down) return 'D';
  if (direction == GridVector::Left) return 'L';
  return '?';
}

}  // namespace BW::Gameplay
