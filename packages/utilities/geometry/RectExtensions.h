#pragma once
// Edge centres of a rectangle (corner x, y; y grows upward).

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace BW::Utilities {

class RectExtensions {
 public:
  static glm::vec2 LeftEdgeCenter(const engine::Rect& r) { return {r.x, r.y + r.height / 2}; }
  static glm::vec2 RightEdgeCenter(const engine::Rect& r) { return {r.x + r.width, r.y + r.height / 2}; }
  static glm::vec2 TopEdgeCenter(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height}; }
  static glm::vec2 BottomEdgeCenter(const engine::Rect& r) { return {r.x + r.width / 2, r.y}; }
};

}  // namespace BW::Utilities
