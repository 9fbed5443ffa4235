/*
 * Registers two particle templates that clean up after themselves. Both builders hand their
 * settings to Puff, which adds the emitter to the new node, gives it a shared dot texture and
 * schedules the node's destruction.
 */
#include "screen/field/BallParticles.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"

namespace BW::Screen {
namespace {

void Puff(engine::Node& root, const engine::ParticleSettings& settings) {
  auto& emitter = root.AddComponent<engine::ParticleEmitter>(settings);
  // Made on the first puff and shared by later ones, as a static local is initialised once.
  static const std::shared_ptr<engine::Texture> dot = engine::Texture::SoftDot(32, "Puff");
  emitter.System().GetMaterial()->texture = dot;
  engine::Ref<engine::Node> ref = root.GetRef();
  // A particle born at the end of emission can live for the longest lifetime, so the two are
  // added: 0.1 + 0.45 = 0.55 s for dust, 0.2 + 0.9 = 1.1 s for the explosion.
  engine::DelayedCall(settings.duration + settings.startLifetime.max, [ref] {
    // The node may be gone before the call fires, so the reference is tested first.
    if (ref) ref->GetScene().Destroy(*ref.Get());
  }).SetLink(root);
}

}  // namespace

void RegisterBallParticles(engine::TemplateRegistry& templates) {
  templates.Register(kDustParticles, [](engine::Node& root, const engine::InstantiateArgs&) {
    Puff(root, {.duration = 0.1f,
                .startLifetime = {0.25f, 0.45f},
                .startSpeed = {0.6f, 1.4f},
                .startSize = {0.12f, 0.26f},
                .startColor = {1, 1, 1, 0.7f},
                .bursts = {{0, 8, 1, 0}},
                .shape = engine::ParticleShape::Sphere,
                .endSizeScale = 1.8f});
  });
  templates.Register(kExplosionParticles, [](engine::Node& root, const engine::InstantiateArgs&) {
    Puff(root, {.duration = 0.2f,
                .startLifetime = {0.5f, 0.9f},
                .startSpeed = {2.5f, 5.0f},
                .startSize = {0.15f, 0.35f},
                .startColorChoices = {{1, 0.82f, 0.25f, 1}, {1, 0.45f, 0.55f, 1}, {0.45f, 0.8f, 1, 1}},
                .gravityModifier = 0.4f,
                .bursts = {{0, 30, 1, 0}},
                .shape = engine::ParticleShape::Sphere});
  });
}

}  // namespace BW::Screen
