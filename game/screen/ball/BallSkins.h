#pragma once
// What the ball views read of the player's current ball and paint skins: the looks only, as data,
// and a signal when the choice changes. The economy's skin records fill these in; the views never
// change them.

#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Signal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/tween/Ease.h"

namespace BW::Screen {

// How far the ball squashes and stretches on a slide, and how it settles back.
struct BallBounceConfig {
  float Min = 0.515f;  // across the motion
  float Max = 3.0f;    // along the motion
  float MoveDurationMultiplier = 1.0f;
  engine::Ease Ease = engine::Ease::InOutQuart;
  float FadeOutDuration = 0.4f;
  engine::Ease FadeOutEase = engine::Ease::OutExpo;
};

struct BallSkinLook {
  std::shared_ptr<engine::Material> Material;
  std::shared_ptr<engine::Material> TrailMaterial;
  std::shared_ptr<engine::Mesh> Mesh;  // none: the ball's own mesh
  glm::quat Rotation{1, 0, 0, 0};
  glm::vec3 Offset{0};
  std::optional<BallBounceConfig> BounceConfig;  // none: the ball's own
};

struct PaintSkinLook {
  glm::vec4 BallShineColor{1};
  std::shared_ptr<engine::Material> Material;
  std::string DustParticlesPrefab;       // template path; empty: no dust
  std::string ExplosionParticlesPrefab;  // template path; empty: no explosion
};

class IBallSkins {
 public:
  virtual ~IBallSkins() = default;
  // The current skins; null when none is chosen.
  virtual const BallSkinLook* CurrentBall() const = 0;
  virtual const PaintSkinLook* CurrentPaint() const = 0;

  engine::Signal<> BallChanged;
  engine::Signal<> PaintChanged;
};

}  // namespace BW::Screen
