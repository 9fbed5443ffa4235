#pragma once
// A CPU particle system: an emitter with a rate over time and bursts and an emission shape,
// particles with a start lifetime, speed, size, colour and rotation, gravity, colour and size
// curves over their lifetime, and a picture from the sprite list or the texture's frame grid, which
// may play as an animation over each particle's life (a coin flipping). Everything random comes from the system's own seeded generator, so a given
// seed and the same steps give the same particles on every build.
//
// The owner calls Update(dt) once a frame (the component does it on the chosen clock). Simulate(t)
// runs t seconds at once in fixed steps, which is how effects are prewarmed. Positions are in world
// space, or relative to the emitter when the simulation space is Local.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

struct FloatRange {
  float min = 1;
  float max = 1;
};

struct ParticleBurst {
  float time = 0;             // seconds into each cycle of the emitter
  int count = 10;
  int cycleCount = 1;         // how many times the burst fires per emitter cycle
  float repeatInterval = 0.1f;
};

// Cone: from a disc of shapeRadius, within coneAngle of +y. Sphere and Hemisphere (y >= 0): outwards
// from inside the ball. Circle: outwards in the emitter's x-y plane (the UI's plane). Box: from
// inside boxSize, along +y. Edge: from a line of 2 x shapeRadius along x, along +y.
enum class ParticleShape { Cone, Sphere, Hemisphere, Circle, Box, Edge };

// A key of a lifetime curve: `time` 0 at birth, 1 at death. Values between keys are interpolated;
// before the first and after the last key they hold.
struct ColorKey {
  float time = 0;
  glm::vec4 color{1};
};
struct CurveKey {
  float time = 0;
  float value = 1;
};

// Frames of an animated particle picture: cells of a columns x rows grid on the texture (rows from
// the top, left to right), or the sprite list in order when the system has sprites.
struct TextureSheetAnimation {
  bool enabled = false;
  int columns = 1;
  int rows = 1;
  int frameCount = 0;       // 0: every cell (or sprite)
  float cycles = 1;         // times the frames play over a particle's life
  bool randomStartFrame = false;
};
enum class SimulationSpace { World, Local };

struct ParticleSettings {
  float duration = 1;
  bool looping = false;
  float startDelay = 0;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{2, 2};
  FloatRange startSize{0.2f, 0.2f};
  glm::vec4 startColor{1, 1, 1, 1};
  // Start rotation and spin in degrees, counter-clockwise as seen (on screen for UI particles).
  FloatRange startRotation{0, 0};
  FloatRange rotationSpeed{0, 0};
  // When not empty, each particle takes one of these at random instead of startColor (confetti).
  std::vector<glm::vec4> startColorChoices{};
  float gravityModifier = 0;  // times 9.81 downwards
  float rateOverTime = 0;     // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0;
  float coneAngle = 25;       // degrees around the emitter's +y
  // 1 emits from the whole shape, 0 from its surface (the rim of a circle, the skin of a sphere).
  float radiusThickness = 1;
  glm::vec3 boxSize{1, 1, 1};
  int maxParticles = 1000;
  bool fadeOut = true;        // alpha falls to 0 over each particle's life
  float endSizeScale = 1;     // size multiplier reached at the end of life (without a size curve)
  std::vector<ColorKey> colorOverLifetime{};  // multiplies the start colour; empty: none
  std::vector<CurveKey> sizeOverLifetime{};   // multiplies the start size; empty: endSizeScale
  TextureSheetAnimation textureSheet{};
  SimulationSpace space = SimulationSpace::World;
  std::uint64_t seed = 1;
};

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  glm::vec4 startColor{1};
  float startSize = 1;
  float lifetime = 1;
  float age = 0;
  float rotation = 0;      // degrees
  float rotationSpeed = 0; // degrees a second
  int sprite = 0;          // index into the sprite list (or the first frame of the sheet)
  bool held = false;       // an attractor owns it: it does not age out or move by itself

  float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings settings = {});

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  // Sets the start colour of particles emitted from now on.
  void SetStartColor(glm::vec4 color) { settings_.startColor = color; }

  // The emitter's world pose; Local simulation draws particles relative to it.
  void SetPose(glm::vec3 position, glm::quat rotation) { position_ = position, rotation_ = rotation; }
  glm::vec3 Position() const { return position_; }
  glm::quat Rotation() const { return rotation_; }

  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  // The texture-sheet sprites; each particle picks one at birth. Empty: the material's texture.
  const std::vector<std::shared_ptr<Texture>>& Sprites() const { return sprites_; }
  void SetSprites(std::vector<std::shared_ptr<Texture>> sprites) { sprites_ = std::move(sprites); }

  // Starts emitting from the beginning of the cycle (a running system keeps going).
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Runs `seconds` at once in steps of at most 1/30 s; with `restart` from a fresh Play.
  void Simulate(float seconds, bool restart = true);
  void Update(float dt);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Emitting, or still has particles: what waits "while the effect is alive" poll.
  bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  std::vector<Particle>& MutableParticles() { return particles_; }

  // Drawing helpers: the current colour and size of a particle after the lifetime curves.
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // A particle's world position (Local space adds the emitter pose).
  glm::vec3 WorldPositionOf(const Particle& p) const;
  // The frame of the sheet (or sprite index) the particle shows now.
  int FrameOf(const Particle& p) const;
  // What the particle is drawn with: its sprite (or the material's texture) and the part of it, as
  // u0, v0, u1, v1 with v up.
  const std::shared_ptr<Texture>& TextureOf(const Particle& p) const;
  glm::vec4 UvRectOf(const Particle& p) const;

 private:
  void Emit(int count);
  int SheetFrames() const;
  void Advance(float dt);
  float RandomUnit();  // [0, 1)
  float RandomRange(FloatRange range) { return range.min + (range.max - range.min) * RandomUnit(); }

  ParticleSettings settings_;
  std::shared_ptr<Material> material_;
  std::vector<std::shared_ptr<Texture>> sprites_;
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float cycleTime_ = 0;                  // seconds into the current emitter cycle
  float rateCarry_ = 0;                  // fractional particles owed by the rate
  std::vector<int> burstFired_;          // per burst: cycles fired in this emitter cycle
  std::uint64_t rngState_;
};

}  // namespace engine
