#pragma once
// The puffs a ball's paint skin names: dust kicked up where a slide starts and a burst where the
// level is finished. Each is a short particle system that goes away by itself once its last
// particle has faded, so a puff left behind costs nothing later. Until the skin shop picks a paint
// skin, DefaultBallSkins gives every ball these puffs and the default looks.

#include "engine/scene/Scene.h"
#include "screen/ball/BallSkins.h"

namespace BW::Screen {

inline constexpr const char* kDustParticles = "Particles/Dust";
inline constexpr const char* kExplosionParticles = "Particles/Explosion";

// Registers both templates (replacing any of the same paths).
void RegisterBallParticles(engine::TemplateRegistry& templates);

class DefaultBallSkins final : public IBallSkins {
 public:
  const BallSkinLook* CurrentBall() const override { return nullptr; }
  const PaintSkinLook* CurrentPaint() const override { return &paint_; }

 private:
  PaintSkinLook paint_{{1, 1, 1, 1}, nullptr, kDustParticles, kExplosionParticles};
};

}  // namespace BW::Screen
