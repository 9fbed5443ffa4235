/*
 * Finds which two sides of a corner cell are walled and how a ball turns there. TypeFromWalls
 * reads the neighbouring cells once, and Reflect then needs only the stored type.
 */
#include "gameplay/CornerTileModel.h"

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Gameplay {

std::string_view ToString(CornerType type) {
  switch (type) {
    case CornerType::TopLeft: return "TopLeft";
    case CornerType::TopRight: return "TopRight";
    case CornerType::BottomLeft: return "BottomLeft";
    case CornerType::BottomRight: return "BottomRight";
  }
  return "Unknown";
}

CornerType CornerTileModel::TypeFromWalls(const FieldGrid& field, GridVector cell, std::string_view levelId) {
  auto wall = [&](GridVector d) { return field.AtOrWall(cell + d) == FieldCell::Wall; };
  const bool left = wall(GridVector::Left);
  const bool right = wall(GridVector::Right);
  const bool up = wall(GridVector::Up);
  const bool down = wall(GridVector::Down);
  // With walls on the left, right and top, this test wins and gives TopLeft. Walls only on
  // opposite sides match no pair and end in the error.
  if (left && up) return CornerType::TopLeft;
  if (right && up) return CornerType::TopRight;
  if (left && down) return CornerType::BottomLeft;
  if (right && down) return CornerType::BottomRight;
  Utilities::DevLog::Error(Utilities::AppLogCategory::Level,
                           fmt::format("Invalid corner tile: {} in {}", ToString(cell), levelId));
  return CornerType::TopLeft;
}

GridVector CornerTileModel::Reflect(GridVector direction) const {
  switch (type_) {
    case CornerType::TopLeft:
    // Swapping the axes turns left (-1,0) into down (0,-1), and up (0,1) into right (1,0).
    case CornerType::BottomRight: return {direction.y, direction.x};
    case CornerType::TopRight:
    // The swap also negates: right (1,0) becomes down (0,-1).
    case CornerType::BottomLeft: return {-direction.y, -direction.x};
  }
  return direction;
}

}  // namespace BW::Gameplay
