#include "engine/render/ParticleAttractor.h"

#include <glm/geometric.hpp>

namespace engine {

int ParticleAttractor::Update(float dt) {
  if (!enabled_ || !system_ || dt <= 0) return 0;
  auto& particles = system_->MutableParticles();
  int arrived = 0;
  for (auto& p : particles) {
    if (!p.held) {
      if (p.age < delay_) continue;
      p.held = true;
      // Flight time counts from the moment it was taken; the age field now measures it.
      p.age = 0;
      p.velocity = glm::vec3(0);
    }
    p.age += dt;
    const float speed = speed_ + acceleration_ * p.age;
    const glm::vec3 toTarget = target_ - p.position;
    const float distance = glm::length(toTarget);
    const float step = speed * dt;
    if (distance <= arrivalDistance_ || step >= distance) {
      p.position = target_;
      p.lifetime = -1;  // marks the arrival for removal below
      ++arrived;
    } else {
      p.position += toTarget / distance * step;
    }
  }
  std::erase_if(particles, [](const Particle& p) { return p.held && p.lifetime < 0; });
  // Raised after the sweep: a listener may touch the system (even stop or clear it) safely.
  for (int i = 0; i < arrived; ++i) ParticleArrived();
  return arrived;
}

}  // namespace engine
