#pragma once
// A colour gradient: keys at times in [0, 1], blended linearly between them and held past the ends.

#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct GradientKey {
  float time = 0;
  glm::vec4 color{1};
};

struct Gradient {
  enum class Direction { Horizontal, Vertical, Radial };

  std::vector<GradientKey> keys;  // in time order
  Direction direction = Direction::Vertical;

  // The colour at t; white when there are no keys.
  glm::vec4 Evaluate(float t) const;
};

}  // namespace engine
