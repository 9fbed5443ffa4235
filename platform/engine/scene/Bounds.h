#pragma once
// An axis-aligned box by centre and extents (half sizes).

#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};

  // Taken as given: a "min" above its "max" gives negative extents.
  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
};

}  // namespace engine
