#include "engine/scene/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value just under 0 can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

glm::quat EulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& rotation) {
  // m = Ry * Rx * Rz; glm stores columns, so the element at row r, column c is m[c][r].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so z is folded into y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
