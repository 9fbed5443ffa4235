#pragma once
// The state of one cell of a level. Level files hold Wall and Empty; Filled in a file is floor
// that counts as painted from the start.

#include <cstdint>

namespace BW::Gameplay {

enum class FieldCell : std::int32_t {
  Wall = 0,    // not floor; stops balls
  Empty = 1,   // floor still to paint; a level is complete when none is left
  Filled = 2,  // painted floor
};

constexpr bool IsFloor(FieldCell cell) { return cell != FieldCell::Wall; }

}  // namespace BW::Gameplay
