/*
 * Evaluates a quadratic Bezier curve as a weighted sum of its three points, and derives a control
 * point that bows it sideways.
 */
#include "utilities/geometry/BezierUtils.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace BW::Utilities {

glm::vec3 BezierUtils::Bezier2(glm::vec3 start, glm::vec3 end, glm::vec3 control, float t) {
  const float u = 1 - t;
  // The weights add up to 1 for every t; at t = 0.5 they are 0.25, 0.5 and 0.25.
  return u * u * start + 2 * u * t * control + t * t * end;
}

glm::vec3 BezierUtils::Bezier2ControlPoint(glm::vec3 start, glm::vec3 end, glm::vec3 orientation,
                                           float midPointCoefficient, float offset) {
  const float k = std::clamp(midPointCoefficient, 0.0f, 1.0f);
  const glm::vec3 along = end - start;
  const glm::vec3 cross = glm::cross(along, orientation);
  const float length = glm::length(cross);
  // The cross product vanishes when start equals end or orientation is parallel to the segment.
  // Dividing by its length would then give NaN, so a zero normal drops the offset.
  const glm::vec3 normal = length > 0.00001f ? cross / length : glm::vec3(0);
  return start + along * k + normal * offset;
}

}  // namespace BW::Utilities
