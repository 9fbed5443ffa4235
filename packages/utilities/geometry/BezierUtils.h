#pragma once
// Quadratic Bezier curves: points along one and a control point to bow it.

#include <glm/vec3.hpp>

namespace BW::Utilities {

class BezierUtils {
 public:
  // The point at t of the curve from start to end bowed toward control (note: control third).
  // t is not clamped.
  static glm::vec3 Bezier2(glm::vec3 start, glm::vec3 end, glm::vec3 control, float t);
  // A control point beside the segment: at midPointCoefficient (clamped to 0..1) along it, pushed
  // by offset along the unit normal (end - start) x orientation (none when that is degenerate).
  static glm::vec3 Bezier2ControlPoint(glm::vec3 start, glm::vec3 end, glm::vec3 orientation,
                                       float midPointCoefficient, float offset);
};

}  // namespace BW::Utilities
