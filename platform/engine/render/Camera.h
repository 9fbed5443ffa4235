#pragma once
// Camera math in the world's left-handed, y-up frame: the camera looks along its local +z with +y
// up and +x to the right. Screen coordinates are pixels with the origin at the bottom-left and y up;
// a screen point's z is the depth along the camera's forward axis, in world units.
//
// The pose (world position and rotation) is set by whoever owns the camera node each frame; the
// projection settings are the camera's own. Matrices follow GLM's left-handed, zero-to-one depth
// convention; the GL backend converts to its own clip space.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

class Camera {
 public:
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units (orthographic mode).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical field of view in degrees (perspective mode; the framing reads it in both modes).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClip() const { return nearClip_; }
  float FarClip() const { return farClip_; }
  void SetClipPlanes(float nearClip, float farClip);

  // Pixel size of the viewport; the aspect follows from it.
  void SetViewport(int widthPx, int heightPx);
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  glm::vec4 ClearColor() const { return clearColor_; }
  void SetClearColor(glm::vec4 color) { clearColor_ = color; }

  const glm::vec3& Position() const { return position_; }
  const glm::quat& Rotation() const { return rotation_; }
  void SetPose(glm::vec3 position, glm::quat rotation);
  glm::vec3 Forward() const { return rotation_ * glm::vec3(0, 0, 1); }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // World point -> (pixel x, pixel y, depth along forward).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // (pixel x, pixel y, depth) -> world point at that depth in front of the camera.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  // The ray from the camera through a pixel (its origin on the near plane).
  Ray ScreenPointToRay(glm::vec2 screen) const;

 private:
  // Half extents of the view at the given depth (orthographic: independent of it).
  glm::vec2 HalfExtentsAt(float depth) const;

  bool orthographic_ = true;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
  int width_ = 1080;
  int height_ = 1920;
  glm::vec4 clearColor_{0.1f, 0.1f, 0.12f, 1};
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
};

}  // namespace engine
