#pragma once
// The camera conversions the key's flight needs: world points to screen pixels with their depth
// along the camera's view, and back. The game camera provides them; SceneCameraProjection serves
// any scene camera.

#include <glm/vec3.hpp>

#include "engine/render/SceneCamera.h"
#include "engine/scene/Ref.h"

namespace BW::Screen {

class IWorldScreenProjection {
 public:
  virtual ~IWorldScreenProjection() = default;
  // (pixel x, pixel y from the bottom-left, depth along the view).
  virtual glm::vec3 WorldToScreenPoint(glm::vec3 world) const = 0;
  virtual glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const = 0;
};

// Through a camera component, with its pose as it is at the call; identity once it is gone.
class SceneCameraProjection final : public IWorldScreenProjection {
 public:
  explicit SceneCameraProjection(engine::SceneCamera& camera) : camera_(camera.GetRef<engine::SceneCamera>()) {}
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const override {
    return camera_ ? camera_->GetCamera().WorldToScreenPoint(world) : world;
  }
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const override {
    return camera_ ? camera_->GetCamera().ScreenToWorldPoint(screen) : screen;
  }

 private:
  engine::Ref<engine::SceneCamera> camera_;
};

}  // namespace BW::Screen
