#pragma once
// A cell or a direction on the level grid: x is the column from the left, y the row from the bottom.
// Rows grow Up, so row 0 is the row farthest Down. Directions are unit steps; Zero means none.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace BW::Gameplay {

struct GridVector {
  std::int32_t x = 0;
  std::int32_t y = 0;

  static const GridVector Zero;
  static const GridVector Up;
  static const GridVector Right;
  static const GridVector Down;
  static const GridVector Left;

  constexpr GridVector operator+(GridVector o) const { return {x + o.x, y + o.y}; }
  constexpr GridVector operator-(GridVector o) const { return {x - o.x, y - o.y}; }
  constexpr GridVector operator*(std::int32_t k) const { return {x * k, y * k}; }
  constexpr GridVector& operator+=(GridVector o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr bool operator==(const GridVector&) const = default;
};

inline constexpr GridVector GridVector::Zero{0, 0};
inline constexpr GridVector GridVector::Up{0, 1};
inline constexpr GridVector GridVector::Right{1, 0};
inline constexpr GridVector GridVector::Down{0, -1};
inline constexpr GridVector GridVector::Left{-1, 0};

// The four swipe directions in the order the game lists them.
inline constexpr GridVector kDirections[4] = {GridVector::Up, GridVector::Right, GridVector::Down,
                                              GridVector::Left};

// "(x, y)", the form log lines use.
std::string ToString(GridVector v);

// "Up", "Right", "Down", "Left", "Zero", or "(x, y)" for anything else.
std::string DirectionName(GridVector direction);

// Move strings spell swipes with the letters U, R, D and L.
std::optional<GridVector> DirectionFromLetter(char letter);
// 'U', 'R', 'D', 'L', or '?' for anything that is not one of the four directions.
char DirectionLetter(GridVector direction);

}  // namespace BW::Gameplay

template <>
struct std::hash<BW::Gameplay::GridVector> {
  std::size_t operator()(const BW::Gameplay::GridVector& v) const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                                      static_cast<std::uint32_t>(v.y));
  }
};
