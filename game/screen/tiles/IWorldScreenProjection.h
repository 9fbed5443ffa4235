#pragma once
// The camera conversions the key's flight needs: world points to screen pixels with their depth
// along the camera's view, and back. CameraProjection reads them from the game camera or from any
// other scene camera (a preview's).

#include <functional>

#include <glm/vec3.hpp>

#include "engine/render/SceneCamera.h"
#include "engine/scene/Ref.h"
#include "screen/field/GameCamera.h"

namespace BW::Screen {

class IWorldScreenProjection {
 public:
  virtual ~IWorldScreenProjection() = default;
  // (pixel x, pixel y from the bottom-left, depth along the view).
  virtual glm::vec3 WorldToScreenPoint(glm::vec3 world) const = 0;
  virtual glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const = 0;
};

// Through a camera component, with its pose as it is at the call; identity once it is gone.
class CameraProjection final : public IWorldScreenProjection {
 public:
  explicit CameraProjection(GameCamera& camera)
      : camera_([ref = camera.GetRef<GameCamera>()]() -> engine::Camera* { return ref ? &ref->Camera() : nullptr; }) {}
  explicit CameraProjection(engine::SceneCamera& camera)
      : camera_([ref = camera.GetRef<engine::SceneCamera>()]() -> engine::Camera* {
          return ref ? &ref->GetCamera() : nullptr;
        }) {}

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const override {
    engine::Camera* camera = camera_();
    return camera ? camera->WorldToScreenPoint(world) : world;
  }
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const override {
    engine::Camera* camera = camera_();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
  }

 private:
  std::function<engine::Camera*()> camera_;
};

}  // namespace BW::Screen
