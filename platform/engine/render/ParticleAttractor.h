#pragma once
// Pulls the live particles of one system to a point (a UI counter, say) and reports every arrival.
// Arrivals drive game logic (each coin that lands adds to a counter), so a particle the attractor has
// taken never ages out on the way, and each one is reported exactly once.
//
// A particle is taken once it is `Delay()` seconds old; it then flies at Speed(), growing by
// Acceleration() per second, straight to the target, and arrives within ArrivalDistance() or when a
// step would pass the target. Update after the system's own Update, once a frame.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Signal.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class ParticleAttractor {
 public:
  ParticleAttractor() = default;
  explicit ParticleAttractor(std::shared_ptr<ParticleSystem> system) : system_(std::move(system)) {}

  // Raised once per particle that reached the target, after the frame's moves.
  Signal<> ParticleArrived;
  void RemoveAllListeners() { ParticleArrived.DisconnectAll(); }

  const std::shared_ptr<ParticleSystem>& System() const { return system_; }
  void SetSystem(std::shared_ptr<ParticleSystem> system) { system_ = std::move(system); }
  // Target in the system's simulation space (world space for World systems).
  void SetTarget(glm::vec3 target) { target_ = target; }
  glm::vec3 Target() const { return target_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float Delay() const { return delay_; }
  void SetDelay(float seconds) { delay_ = seconds; }
  float Speed() const { return speed_; }
  void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float unitsPerSecond2) { acceleration_ = unitsPerSecond2; }
  float ArrivalDistance() const { return arrivalDistance_; }
  void SetArrivalDistance(float d) { arrivalDistance_ = d; }

  // Moves taken particles and returns how many arrived this call.
  int Update(float dt);

 private:
  std::shared_ptr<ParticleSystem> system_;
  glm::vec3 target_{0};
  bool enabled_ = true;
  float delay_ = 0.3f;
  float speed_ = 8;
  float acceleration_ = 20;
  float arrivalDistance_ = 0.05f;
};

}  // namespace engine
