#include "screen/tiles/DirectionHintRenderer.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/scene/Node.h"

namespace BW::Screen {

float DirectionHintRenderer::AngleOf(Gameplay::GridVector direction) {
  // The signed angle from (0, 1), counter-clockwise positive, turned into a clockwise turn.
  const auto x = static_cast<float>(direction.x), y = static_cast<float>(direction.y);
  // cross((0, 1), d) and dot((0, 1), d); + 0 keeps Down at -180 rather than 180 (no negative zero).
  const float signedAngle = glm::degrees(std::atan2(-x + 0.0f, y));
  return -signedAngle;
}

void DirectionHintRenderer::Awake() {
  if (renderer_ && renderer_->GetMaterial()) renderer_->OwnMaterial();
}

void DirectionHintRenderer::Show() { GetNode().SetActive(true); }
void DirectionHintRenderer::Hide() { GetNode().SetActive(false); }
glm::vec3 DirectionHintRenderer::LocalPosition() const { return GetNode().LocalPosition(); }
void DirectionHintRenderer::SetLocalPosition(glm::vec3 position) { GetNode().SetLocalPosition(position); }

void DirectionHintRenderer::SetSize(float cells) {
  if (scaleTransform_) scaleTransform_->SetLocalScale({1, 1, cells});
  if (renderer_ && renderer_->GetMaterial()) {
    const glm::vec3 scale = scaleTransform_ ? scaleTransform_->LocalScale() : glm::vec3(1, 1, cells);
    renderer_->OwnMaterial().textureScale = {scale.x, scale.z};
  }
}

void DirectionHintRenderer::SetDirection(Gameplay::GridVector direction) {
  GetNode().SetLocalEulerAngles({0, AngleOf(direction), 0});
}

glm::vec2 DirectionHintRenderer::TextureScale() const {
  return renderer_ && renderer_->GetMaterial() ? renderer_->GetMaterial()->textureScale : glm::vec2(1);
}
glm::vec2 DirectionHintRenderer::TextureOffset() const {
  return renderer_ && renderer_->GetMaterial() ? renderer_->GetMaterial()->textureOffset : glm::vec2(0);
}

void DirectionHintRenderer::Update(const engine::FrameTime& time) {
  if (!renderer_ || !renderer_->GetMaterial()) return;
  auto& material = renderer_->OwnMaterial();
  const glm::vec2 offset = material.textureOffset;
  // fmod keeps the sign, so the offset stays in (-1, 0] and never loses precision over a long level.
  material.textureOffset = {std::fmod(offset.x, 1.0f),
                            std::fmod(offset.y - offsetSpeed_ * static_cast<float>(time.deltaTime), 1.0f)};
}

}  // namespace BW::Screen
