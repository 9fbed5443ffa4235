/*
 * Drives a particle system from its scene node, copying the node's pose in before each start or
 * step, while an attractor component on another node can pull the same shared system's particles
 * towards itself.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/scene/Node.h"

namespace engine {

void ParticleEmitter::SyncPose() { system_->SetPose(GetNode().Position(), GetNode().Rotation()); }

void ParticleEmitter::Play() {
  SyncPose();
  system_->Play();
}

void ParticleEmitter::OnEnable() {
  if (playOnEnable_) Play();
}

void ParticleEmitter::Update(const FrameTime& time) {
  // The pose goes in before the step, so particles born during it start where the node is now.
  SyncPose();
  system_->Update(static_cast<float>(time.Delta(clock_)));
}

void UiParticleAttractor::SetEmitter(ParticleEmitter* emitter) {
  attractor_.SetSystem(emitter ? emitter->SharedSystem() : nullptr);
}

void UiParticleAttractor::LateUpdate(const FrameTime& time) {
  const auto& system = attractor_.System();
  if (!system) return;
  const glm::vec3 target = GetNode().Position();
  // Local systems simulate relative to the emitter, so the target is taken into that frame.
  attractor_.SetTarget(system->Settings().space == SimulationSpace::World
                           ? target
                           : glm::inverse(system->Rotation()) * (target - system->Position()));
  attractor_.Update(static_cast<float>(time.Delta(clock_)));
}

}  // namespace engine
