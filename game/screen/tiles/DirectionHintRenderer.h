#pragma once
// The hint arrow: a strip from the ball's cell toward the next wall, one texture repeat per cell,
// whose chevrons scroll steadily toward the tip. The direction hint places, sizes and turns it.

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "gameplay/IHintArrow.h"

namespace BW::Screen {

class DirectionHintRenderer : public engine::Component, public Gameplay::IHintArrow {
 public:
  // `scaleTransform` stretches along its local z; `renderer` draws the strip (it gets a material of
  // its own). Either may be null.
  DirectionHintRenderer(engine::Node* scaleTransform, engine::MeshRenderer* renderer, float offsetSpeed = 0.5f)
      : scaleTransform_(scaleTransform), renderer_(renderer), offsetSpeed_(offsetSpeed) {}

  // Degrees about the vertical axis for a direction: Up 0, Right 90, Left -90, Down -180.
  static float AngleOf(Gameplay::GridVector direction);

  void Show() override;
  void Hide() override;
  glm::vec3 LocalPosition() const override;
  void SetLocalPosition(glm::vec3 position) override;
  void SetSize(float cells) override;
  void SetDirection(Gameplay::GridVector direction) override;

  glm::vec2 TextureScale() const;
  glm::vec2 TextureOffset() const;

 protected:
  void Awake() override;
  void Update(const engine::FrameTime& time) override;

 private:
  engine::Node* scaleTransform_;
  engine::MeshRenderer* renderer_;
  float offsetSpeed_;
};

}  // namespace BW::Screen
