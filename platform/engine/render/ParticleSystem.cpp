#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), rngState_(settings_.seed) {
  auto material = std::make_shared<Material>();
  material->name = "Particles";
  material->shader = ShaderKind::Unlit;
  material->blend = BlendMode::Alpha;
  material->texture = Texture::SoftDot(32, "ParticleDot");
  material_ = std::move(material);
}

float ParticleSystem::RandomUnit() {
  // SplitMix64: tiny, fast and the same everywhere; the top 24 bits map exactly onto a float in [0, 1).
  std::uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;
}

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  delayLeft_ = settings_.startDelay;
  cycleTime_ = 0;
  rateCarry_ = 0;
  burstFired_.assign(settings_.bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool restart) {
  if (restart) {
    particles_.clear();
    playing_ = false;
    rngState_ = settings_.seed;
    Play();
  }
  constexpr float kStep = 1.0f / 30.0f;
  while (seconds > 1e-6f) {
    const float step = std::min(seconds, kStep);
    Advance(step);
    seconds -= step;
  }
}

void ParticleSystem::Update(float dt) {
  if (dt > 0) Advance(dt);
}

void ParticleSystem::Emit(int count) {
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
    Particle p;
    glm::vec3 direction;
    if (settings_.shape == ParticleShape::Sphere) {
      const float z = RandomUnit() * 2 - 1, a = RandomUnit() * 2 * pi, r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {r * std::cos(a), z, r * std::sin(a)};
    } else {
      const float spread = glm::radians(settings_.coneAngle) * std::sqrt(RandomUnit());
      const float a = RandomUnit() * 2 * pi;
      direction = {std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
    }
    const glm::vec3 offset = direction * (settings_.shapeRadius * RandomUnit());
    const glm::vec3 localPos = offset;
    if (settings_.space == SimulationSpace::World) {
      p.position = position_ + rotation_ * localPos;
      direction = rotation_ * direction;
    } else {
      p.position = localPos;
    }
    p.velocity = direction * RandomRange(settings_.startSpeed);
    p.lifetime = std::max(RandomRange(settings_.startLifetime), 1e-4f);
    p.startSize = RandomRange(settings_.startSize);
    p.startColor = settings_.startColor;
    const float spritePick = RandomUnit();
    p.sprite = sprites_.empty() ? 0 : std::min(static_cast<int>(spritePick * static_cast<float>(sprites_.size())),
                                               static_cast<int>(sprites_.size()) - 1);
    particles_.push_back(p);
  }
}

void ParticleSystem::Advance(float dt) {
  // Existing particles move first, so a particle born this step starts at the emitter.
  const glm::vec3 gravity(0, -9.81f * settings_.gravityModifier, 0);
  for (auto& p : particles_) {
    if (p.held) continue;
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return !p.held && p.age >= p.lifetime; });

  if (!playing_ || !emitting_) return;
  float left = dt;
  if (delayLeft_ > 0) {
    const float used = std::min(delayLeft_, left);
    delayLeft_ -= used;
    left -= used;
    if (left <= 0) return;
  }
  const float duration = std::max(settings_.duration, 1e-3f);
  // Settings may change while playing: bursts added, or the duration cut below the time reached.
  if (burstFired_.size() != settings_.bursts.size()) burstFired_.resize(settings_.bursts.size(), 0);
  if (cycleTime_ >= duration) {
    if (!settings_.looping) {
      emitting_ = false;
      return;
    }
    cycleTime_ = 0;
    burstFired_.assign(settings_.bursts.size(), 0);
  }
  while (left > 0) {
    const float step = std::min(left, duration - cycleTime_);
    const float to = cycleTime_ + step;
    rateCarry_ += settings_.rateOverTime * step;
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(fromRate);
    for (std::size_t b = 0; b < settings_.bursts.size(); ++b) {
      const auto& burst = settings_.bursts[b];
      while (burstFired_[b] < burst.cycleCount) {
        const float at = burst.time + static_cast<float>(burstFired_[b]) * std::max(burst.repeatInterval, 0.0f);
        if (at > to || at >= duration) break;
        Emit(burst.count);
        ++burstFired_[b];
      }
    }
    cycleTime_ = to;
    left -= step;
    if (cycleTime_ >= duration - 1e-6f) {
      if (!settings_.looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      burstFired_.assign(settings_.bursts.size(), 0);
    }
  }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  glm::vec4 c = p.startColor;
  if (settings_.fadeOut && !p.held) c.a *= 1 - std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
  return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
  return p.startSize * (1 + (settings_.endSizeScale - 1) * t);
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
  return settings_.space == SimulationSpace::World ? p.position : position_ + rotation_ * p.position;
}

}  // namespace engine
