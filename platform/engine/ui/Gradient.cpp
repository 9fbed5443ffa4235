/*
 * Finds the first key at or after t and blends from the key before it, which works only while the
 * keys are in time order.
 */
#include "engine/ui/Gradient.h"

#include <glm/glm.hpp>

namespace engine {

glm::vec4 Gradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1);
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys at 0.2 and 0.6 with t = 0.3 give 0.1 / 0.4, a quarter of the way from a to b.
      return span <= 0 ? b.color : glm::mix(a.color, b.color, (t - a.time) / span);
    }
  }
  return keys.back().color;
}

}  // namespace engine
