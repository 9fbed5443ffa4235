/*
 * Steps the camera's bump offset and velocity through one frame and writes the offset to a node as
 * a tilt.
 */
#include "screen/field/CameraBumpAnimator.h"

#include <glm/glm.hpp>

namespace BW::Screen {

void CameraBumpAnimator::Update(float dt, engine::Node* effect) {
  if (dt > 0.5f) {
    position_ = velocity_ = glm::vec3(0);
    return;
  }
  // Damping acts on each step, the spring pull only while elastic_ is set.
  const glm::vec3 force = (elastic_ ? -position_ * config_.ElasticStrength : glm::vec3(0)) - velocity_ * config_.DampingStrength;
  const glm::vec3 next = velocity_ + force * dt;
  // Moves by the mean of old and new velocity: from 2 to 1 over 0.1 s gives 0.15.
  position_ += (velocity_ + next) * 0.5f * dt;
  velocity_ = next;
  const float length = glm::length(position_);
  if (length > config_.OffsetLimit && length > 0) position_ *= config_.OffsetLimit / length;
  if (effect) effect->SetLocalEulerAngles({-position_.y * config_.Multiplier, 0, position_.x * config_.Multiplier});
}

void CameraBumpAnimator::Reset(engine::Node* effect) {
  position_ = velocity_ = glm::vec3(0);
  if (effect) effect->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace BW::Screen
