#pragma once
// A spring-damper that turns slide starts into a small roll of the camera's effect node. Integrated
// once per frame; a frame gap above half a second zeroes it instead, so a pause never ends in a jolt.

#include <glm/vec3.hpp>

#include "engine/scene/Node.h"
#include "screen/field/GameCameraConfig.h"

namespace BW::Screen {

class CameraBumpAnimator {
 public:
  explicit CameraBumpAnimator(CameraBumpConfig config = {}) : config_(config) {}

  CameraBumpConfig& Config() { return config_; }  // the debug menu edits it live
  glm::vec3 Position() const { return position_; }
  glm::vec3 Velocity() const { return velocity_; }
  bool ElasticEnabled() const { return elastic_; }
  void SetElasticEnabled(bool enabled) { elastic_ = enabled; }

  void Bump(glm::vec3 direction) { velocity_ += direction * config_.BumpStrength; }
  // One step of dt seconds; writes the effect node's rotation when one is given.
  void Update(float dt, engine::Node* effect);
  void Reset(engine::Node* effect);

 private:
  CameraBumpConfig config_;
  glm::vec3 position_{0};
  glm::vec3 velocity_{0};
  bool elastic_ = false;
};

}  // namespace BW::Screen
