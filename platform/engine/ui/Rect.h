#pragma once
// An axis-aligned rectangle: corner (x, y), width and height, with y growing upward.

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
  // Edges included.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // True when the two share some area or an edge.
  bool Overlaps(const Rect& o) const {
    return o.x <= x + width && x <= o.x + o.width && o.y <= y + height && y <= o.y + o.height;
  }
  // The common part; an empty rect (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    const glm::vec2 lo{std::max(x, o.x), std::max(y, o.y)};
    const glm::vec2 hi{std::min(x + width, o.x + o.width), std::min(y + height, o.y + o.height)};
    if (hi.x < lo.x || hi.y < lo.y) return {lo.x, lo.y, 0, 0};
    return MinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
