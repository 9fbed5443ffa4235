/*
 * Simulates one emitter's particles and works out how each one looks. Update and Simulate both
 * feed time to Advance, which moves and expires live particles, then uses up the start delay and
 * runs emission cycles that call Emit. Colour, size, frame and UVs are derived from a particle's
 * age when asked for, not stored. Random values come from one seeded generator, so the order of
 * draws is part of the result. Held particles are skipped here, as ParticleAttractor moves them.
 */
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

// Does nothing while still emitting. After Stop it begins a fresh cycle, delay included, and
// leaves live particles alone.
void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  delayLeft_ = settings_.startDelay;
  cycleTime_ = 0;
  rateCarry_ = 0;
  burstFired_.assign(settings_.bursts.size(), 0);
}

// Only emission ends; without clear, live particles go on until their lifetime is over.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool restart) {
  if (restart) {
    particles_.clear();
    // Play would return early if the system were still emitting, so the flag is dropped first.
    // With the seed restored too, a restart repeats the same particles.
    playing_ = false;
    rngState_ = settings_.seed;
    Play();
  }
  constexpr float kStep = 1.0f / 30.0f;
  // 0.05 seconds runs as one step of 1/30 and one of about 0.0167. The threshold drops a remainder
  // that is only rounding error.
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
  const ParticleSettings& st = settings_;
  // Particles over the limit are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < st.maxParticles; ++i) {
    Particle p;
    glm::vec3 direction;
    glm::vec3 localPos;
    // Fraction of the radius a particle starts at: the whole shape at thickness 1, the rim at 0.
    const auto radial = [&] { return 1 - std::clamp(st.radiusThickness, 0.0f, 1.0f) * RandomUnit(); };
    switch (st.shape) {
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // A uniform height plus a uniform angle covers the sphere evenly, since equal heights cut
        // equal areas. The max keeps rounding from putting a negative value under the root.
        const float z = RandomUnit() * 2 - 1, a = RandomUnit() * 2 * pi, r = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {r * std::cos(a), z, r * std::sin(a)};
        if (st.shape == ParticleShape::Hemisphere) direction.y = std::abs(direction.y);
        localPos = direction * (st.shapeRadius * (st.shape == ParticleShape::Sphere && st.radiusThickness >= 1 ? RandomUnit() : radial()));
        break;
      }
      case ParticleShape::Circle: {
        const float a = RandomUnit() * 2 * pi;
        direction = {std::cos(a), std::sin(a), 0};
        localPos = direction * (st.shapeRadius * radial());
        break;
      }
      case ParticleShape::Box: {
        // Braced initialisers are evaluated left to right, so x, y and z take their draws in a
        // fixed order.
        localPos = {(RandomUnit() - 0.5f) * st.boxSize.x, (RandomUnit() - 0.5f) * st.boxSize.y, (RandomUnit() - 0.5f) * st.boxSize.z};
        direction = {0, 1, 0};
        break;
      }
      case ParticleShape::Edge: {
        localPos = {(RandomUnit() * 2 - 1) * st.shapeRadius, 0, 0};
        direction = {0, 1, 0};
        break;
      }
      case ParticleShape::Cone: {
        // The square root keeps directions from crowding around the axis: an angle of 30 with a
        // draw of 0.25 gives 15 degrees.
        const float spread = glm::radians(st.coneAngle) * std::sqrt(RandomUnit());
        const float a = RandomUnit() * 2 * pi;
        direction = {std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
        localPos = direction * (st.shapeRadius * RandomUnit());
        break;
      }
    }
    // World particles take the emitter's pose once, at birth, and stay behind when it moves. Local
    // ones get it in WorldPositionOf.
    if (st.space == SimulationSpace::World) {
      p.position = position_ + rotation_ * localPos;
      direction = rotation_ * direction;
    } else {
      p.position = localPos;
    }
    p.velocity = direction * RandomRange(st.startSpeed);
    // Kept above zero, as ParticleAttractor uses a negative lifetime to mark arrival.
    p.lifetime = std::max(RandomRange(st.startLifetime), 1e-4f);
    p.startSize = RandomRange(st.startSize);
    p.startColor = st.startColor;
    // Drawn even when unused, so having sprites or not does not shift the later draws.
    const float spritePick = RandomUnit();
    const int choices = sprites_.empty() ? (st.textureSheet.enabled ? SheetFrames() : 0) : static_cast<int>(sprites_.size());
    const bool pickSprite = !sprites_.empty() && (!st.textureSheet.enabled || st.textureSheet.randomStartFrame);
    const bool pickFrame = sprites_.empty() && st.textureSheet.enabled && st.textureSheet.randomStartFrame;
    // The product can round up to choices itself, hence the cap at the last index.
    p.sprite = pickSprite || pickFrame ? std::min(static_cast<int>(spritePick * static_cast<float>(choices)), choices - 1) : 0;
    // Only features in use draw from the generator, so older effects keep their exact particles.
    if (st.startRotation.min != 0 || st.startRotation.max != 0) p.rotation = RandomRange(st.startRotation);
    if (st.rotationSpeed.min != 0 || st.rotationSpeed.max != 0) p.rotationSpeed = RandomRange(st.rotationSpeed);
    if (!st.startColorChoices.empty()) {
      const auto n = st.startColorChoices.size();
      p.startColor = st.startColorChoices[std::min(static_cast<std::size_t>(RandomUnit() * static_cast<float>(n)), n - 1)];
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::Advance(float dt) {
  // Existing particles move first, so a particle born this step starts at the emitter.
  const glm::vec3 gravity(0, -9.81f * settings_.gravityModifier, 0);
  for (auto& p : particles_) {
    if (p.held) continue;
    p.age += dt;
    p.rotation += p.rotationSpeed * dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Held particles do not expire here, because their age now measures the flight to the attractor.
  std::erase_if(particles_, [](const Particle& p) { return !p.held && p.age >= p.lifetime; });

  if (!playing_ || !emitting_) return;
  float left = dt;
  // Only the time beyond the delay emits: 0.02 left of the delay in a step of 0.05 leaves 0.03.
  if (delayLeft_ > 0) {
    const float used = std::min(delayLeft_, left);
    delayLeft_ -= used;
    left -= used;
    if (left <= 0) return;
  }
  // With a duration of zero the loop below would take steps of zero and, when looping, never end.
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
    // Steps stop at the cycle's end, so a long frame can cross several cycles: at 0.9 of 1 second,
    // 0.3 splits into 0.1 and 0.2.
    const float step = std::min(left, duration - cycleTime_);
    const float to = cycleTime_ + step;
    // The fraction is carried over: a rate of 20 over 0.125 seconds gives 2.5, so 2 are emitted
    // now and 3 next time.
    rateCarry_ += settings_.rateOverTime * step;
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(fromRate);
    for (std::size_t b = 0; b < settings_.bursts.size(); ++b) {
      const auto& burst = settings_.bursts[b];
      // Several repeats may fall due in one step. Time 0.5, interval 0.25 and count 3 fire at 0.5
      // and 0.75; with a duration of 1 the third, at 1.0, does not fire.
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

namespace {

// Keys must be non-empty and sorted by time. Outside their range the first or last value holds;
// between values 1 at 0 and 3 at 0.5, t = 0.25 gives 2.
template <typename Key, typename Value, typename Get>
Value Evaluate(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
    return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
  }
  return get(keys.back());
}

}  // namespace

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  glm::vec4 c = p.startColor;
  const float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
  if (!settings_.colorOverLifetime.empty())
    c *= Evaluate<ColorKey, glm::vec4>(settings_.colorOverLifetime, t, [](const ColorKey& k) { return k.color; });
  if (settings_.fadeOut && !p.held) c.a *= 1 - t;
  return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
  if (!settings_.sizeOverLifetime.empty())
    return p.startSize * Evaluate<CurveKey, float>(settings_.sizeOverLifetime, t, [](const CurveKey& k) { return k.value; });
  // Used only without a size curve: start size 2 and end scale 0.5 give 1.5 at half life.
  return p.startSize * (1 + (settings_.endSizeScale - 1) * t);
}

int ParticleSystem::SheetFrames() const {
  const auto& sheet = settings_.textureSheet;
  const int available = sprites_.empty() ? std::max(sheet.columns, 1) * std::max(sheet.rows, 1) : static_cast<int>(sprites_.size());
  return sheet.frameCount > 0 ? std::min(sheet.frameCount, available) : available;
}

int ParticleSystem::FrameOf(const Particle& p) const {
  const auto& sheet = settings_.textureSheet;
  if (!sheet.enabled) return p.sprite;
  const int frames = SheetFrames();
  const float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
  // With 4 frames and 2 cycles, t = 0.5 is step 4, back at the start frame. At t = 1 the cap gives
  // step 7, so the animation ends on its last frame instead of wrapping.
  const int step = std::min(static_cast<int>(t * static_cast<float>(frames) * std::max(sheet.cycles, 0.0f)),
                            static_cast<int>(static_cast<float>(frames) * std::max(sheet.cycles, 0.0f)) - 1);
  return (p.sprite + std::max(step, 0)) % frames;
}

const std::shared_ptr<Texture>& ParticleSystem::TextureOf(const Particle& p) const {
  // The method returns a reference, so the empty result needs an object that outlives the call.
  static const std::shared_ptr<Texture> none;
  if (sprites_.empty()) return material_ ? material_->texture : none;
  return sprites_[static_cast<std::size_t>(FrameOf(p)) % sprites_.size()];
}

glm::vec4 ParticleSystem::UvRectOf(const Particle& p) const {
  const auto& sheet = settings_.textureSheet;
  if (!sheet.enabled || !sprites_.empty()) return {0, 0, 1, 1};
  const int columns = std::max(sheet.columns, 1), rows = std::max(sheet.rows, 1);
  const int frame = FrameOf(p);
  const float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
  const float u = static_cast<float>(frame % columns) * w;
  const float top = 1 - static_cast<float>(frame / columns) * h;  // rows counted from the top
  // In a sheet of 4 columns and 2 rows, frame 5 is column 1 of the lower row, giving (0.25, 0,
  // 0.5, 0.5).
  return {u, top - h, u + w, top};
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
  return settings_.space == SimulationSpace::World ? p.position : position_ + rotation_ * p.position;
}

}  // namespace engine
