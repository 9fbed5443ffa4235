#pragma once
// A corner tile turns a ball: a slide stops on it against its two walls, and the move goes on in
// the reflected direction out of the other open side. Its type is decided once from the level's
// walls. Owned by the game model; the tile view observes Bounced.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "gameplay/FieldGrid.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

// The two walled sides of a corner cell; Top is Up, Bottom is Down.
enum class CornerType : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

std::string_view ToString(CornerType type);

class CornerTileModel {
 public:
  CornerTileModel(GridVector position, CornerType type) : position_(position), type_(type) {}

  // The corner type from the walls around the cell: Left+Up, Right+Up, Left+Down, Right+Down, the
  // first pair that matches wins. With none, TopLeft and the error "Invalid corner tile: {0} in {1}".
  static CornerType TypeFromWalls(const FieldGrid& field, GridVector cell, std::string_view levelId);

  GridVector Position() const { return position_; }
  CornerType Type() const { return type_; }
  // The direction a ball leaves in when it arrives moving in `direction`.
  GridVector Reflect(GridVector direction) const;
  void Bounce() { Bounced(); }

  engine::Signal<> Bounced;

 private:
  GridVector position_;
  CornerType type_;
};

}  // namespace BW::Gameplay
