#pragma once
// A particle system on a scene node. Steps the system every update on its clock (scaled by default;
// UI effects use unscaled time so they run while the game is paused) with the node's world pose.
// PlayOnEnable starts it when the node is shown, as effects spawned from a template expect.

#include <memory>

#include "engine/render/ParticleAttractor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleEmitter : public Component {
 public:
  explicit ParticleEmitter(ParticleSettings settings = {}) : system_(std::make_shared<ParticleSystem>(std::move(settings))) {}

  ParticleSystem& System() { return *system_; }
  const std::shared_ptr<ParticleSystem>& SharedSystem() const { return system_; }
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool value) { playOnEnable_ = value; }
  Clock GetClock() const { return clock_; }
  void SetClock(Clock clock) { clock_ = clock; }

  void Play();
  void Stop(bool clear = false) { system_->Stop(clear); }
  bool IsAlive() const { return system_->IsAlive(); }

 protected:
  void OnEnable() override;
  void Update(const FrameTime& time) override;

 private:
  void SyncPose();

  std::shared_ptr<ParticleSystem> system_;
  bool playOnEnable_ = true;
  Clock clock_ = Clock::Scaled;
};

// Pulls the particles of an emitter to this node's world position and reports each arrival
// (see ParticleAttractor). Runs in LateUpdate, after the emitters stepped.
class UiParticleAttractor : public Component {
 public:
  ParticleAttractor& Attractor() { return attractor_; }
  // Binds the emitter whose particles are pulled; none unbinds.
  void SetEmitter(ParticleEmitter* emitter);
  Clock GetClock() const { return clock_; }
  void SetClock(Clock clock) { clock_ = clock; }

 protected:
  void LateUpdate(const FrameTime& time) override;

 private:
  ParticleAttractor attractor_;
  Clock clock_ = Clock::Unscaled;
};

}  // namespace engine
