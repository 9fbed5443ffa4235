#pragma once
// Rotation helpers in the scene's convention: Euler angles in degrees, applied about z, then x,
// then y (so yaw is outermost), on the left-handed, y-up frame of engine/scene/Node.h.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The rotation for Euler angles in degrees.
glm::quat EulerDegrees(const glm::vec3& degrees);
inline glm::quat EulerDegrees(float x, float y, float z) { return EulerDegrees(glm::vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), that give `rotation`.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);

}  // namespace engine
