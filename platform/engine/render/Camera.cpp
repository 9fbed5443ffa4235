/*
 * Maps points between world space and viewport pixels, and builds the view and projection matrices
 * for both projection modes. The setters clamp or normalise their input so the later divisions and
 * the quaternion inverse stay valid. World-to-screen goes through the matrices, while the way back
 * uses the view's half extents at a depth and then the pose, so the two paths must agree on
 * aspect, field of view and depth.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::SetClipPlanes(float nearClip, float farClip) {
  nearClip_ = std::max(nearClip, 1e-4f);
  // Measured from the clamped near plane, so swapped input still gives a range: (5, 2) becomes 5
  // and about 5.001.
  farClip_ = std::max(farClip, nearClip_ + 1e-3f);
}

void Camera::SetViewport(int widthPx, int heightPx) {
  // A zero-sized viewport becomes one pixel, since Aspect() and ScreenToWorldPoint divide by
  // these.
  width_ = std::max(widthPx, 1);
  height_ = std::max(heightPx, 1);
}

void Camera::SetPose(glm::vec3 position, glm::quat rotation) {
  position_ = position;
  // ViewMatrix inverts the rotation by conjugating it, which is right only for a unit quaternion.
  rotation_ = glm::normalize(rotation);
}

glm::mat4 Camera::ViewMatrix() const {
  // The inverse of the camera's rigid transform.
  const glm::mat4 rotationInverse = glm::mat4_cast(glm::conjugate(rotation_));
  // Translating on the right of the rotation moves the point by -position first and rotates it
  // afterwards.
  return glm::translate(rotationInverse, -position_);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const float h = orthographicSize_, w = orthographicSize_ * Aspect();
    return glm::orthoLH_ZO(-w, w, -h, h, nearClip_, farClip_);
  }
  return glm::perspectiveLH_ZO(glm::radians(fieldOfView_), Aspect(), nearClip_, farClip_);
}

glm::vec2 Camera::HalfExtentsAt(float depth) const {
  const float h = orthographic_ ? orthographicSize_ : depth * std::tan(glm::radians(fieldOfView_) / 2);
  return {h * Aspect(), h};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective w is the view depth, which is zero on the camera's own plane; orthographic w is
  // 1.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float ndcX = clip.x / w, ndcY = clip.y / w;
  // Returns view depth rather than clip depth, because ScreenToWorldPoint takes its z in world
  // units.
  return {(ndcX + 1) * 0.5f * static_cast<float>(width_), (ndcY + 1) * 0.5f * static_cast<float>(height_), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const float ndcX = screen.x / static_cast<float>(width_) * 2 - 1;
  const float ndcY = screen.y / static_cast<float>(height_) * 2 - 1;
  const glm::vec2 half = HalfExtentsAt(screen.z);
  const glm::vec3 local(ndcX * half.x, ndcY * half.y, screen.z);
  return position_ + rotation_ * local;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClip_});
  if (orthographic_) return {nearPoint, Forward()};
  // Perspective rays fan out from the camera position; the positive near clip keeps this
  // difference from being zero.
  return {nearPoint, glm::normalize(nearPoint - position_)};
}

}  // namespace engine
