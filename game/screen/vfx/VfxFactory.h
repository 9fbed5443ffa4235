#pragma once
// Particle effects by id: the finish confetti, coins flying to the counter, stars to the league
// button, the safe's awards. Cached effects are made once at start and pooled (each id's queue grows
// by one for every play that overlaps another, and never shrinks); the others are made for one play
// and destroyed after it. Playing raises the effect's feedback and ends when the effect does, or
// after the row's longest play time, so no flow that awaits an effect can hang on one that never
// dies. Main thread only.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/vfx/ParticleStorage.h"

namespace BW::Screen {

// One live instance of an effect.
struct ParticleSpawnData {
  bool IsCached = false;
  ParticleIds Id = ParticleIds::FinishScreen;
  engine::Ref<engine::ParticleEmitter> Particles;
  FeedbackType Feedback = FeedbackType::None;
  engine::Ref<engine::UiParticleAttractor> ParticleAttractor;  // empty when the effect has none
  double MaxPlaySeconds = 10;
  engine::CancellationRegistration destroyObservation;

  void DisposeObservable() { destroyObservation.Dispose(); }
};

class VfxFactory;

// One play of one effect. Setters chain; the instance is taken from the factory on first use and
// given back when the play ends (or by ReturnToPool), after which a new use takes a new one.
class ParticlesController {
 public:
  ParticlesController(std::shared_ptr<VfxFactory> factory, ParticleIds id, std::shared_ptr<IFeedbackService> feedback);

  ParticlesController& SetPosition(glm::vec3 position);
  // Logs "<id> ParticleAttractor is null" for an effect without attractor and moves nothing.
  ParticlesController& SetAttractorPosition(glm::vec3 position);
  // The callback runs for each particle that arrives (the first only, when `once`).
  ParticlesController& SetOnAttracted(std::function<void()> callback, bool once);
  // Plays, raises the effect's feedback with the token, waits while the effect is alive (a
  // cancelled token or the row's longest play time ends the wait) and gives the instance back.
  engine::Task<> Play(engine::CancellationToken token = {});
  void Stop();
  void ReturnToPool();

  engine::ParticleEmitter* ParticleSystem();
  engine::UiParticleAttractor* ParticleAttractor();
  // The instance, taken now if none is held.
  const std::shared_ptr<ParticleSpawnData>& Data();

 private:
  struct State {
    std::weak_ptr<VfxFactory> factory;
    ParticleIds id;
    std::shared_ptr<IFeedbackService> feedback;
    std::shared_ptr<ParticleSpawnData> data;
  };
  static engine::Task<> PlayAsync(std::shared_ptr<State> state, std::shared_ptr<ParticleSpawnData> data,
                                  engine::CancellationToken token);
  static void GiveBack(State& state);

  std::shared_ptr<State> state_;
};

class VfxFactory : public std::enable_shared_from_this<VfxFactory> {
 public:
  // Instances are made under `particleRoot`, or `uiParticleRoot` for UI effects; both must outlive
  // the factory.
  VfxFactory(engine::Node& particleRoot, engine::Node& uiParticleRoot, ParticleStorage storage,
             std::shared_ptr<IFeedbackService> feedback);

  // Builds the id map and one idle instance per cached effect.
  void Start();

  // Takes an instance; when `observe` is given the instance is put away again once that node is
  // destroyed (an earlier observation of the instance is dropped first).
  std::shared_ptr<ParticleSpawnData> GetParticle(ParticleIds id, engine::Node* observe);
  void HideParticles(const std::shared_ptr<ParticleSpawnData>& data);
  ParticlesController GetParticle(ParticleIds id);
  ParticlesController GetFlyCoins(glm::vec3 from, glm::vec3 to);
  ParticlesController GetSafeSubAward(glm::vec3 from, glm::vec3 to, std::vector<std::shared_ptr<engine::Texture>> sprites);
  ParticlesController GetSafeAward(glm::vec3 from, glm::vec3 to, std::vector<std::shared_ptr<engine::Texture>> sprites);
  // So many bursts: the first burst's cycle count becomes `particlesCount` on the instance.
  ParticlesController GetRatingStars(glm::vec3 from, glm::vec3 to, int particlesCount);

  std::size_t IdleCount(ParticleIds id) const;
  const ParticleStorage& Storage() const { return storage_; }

 private:
  std::shared_ptr<ParticleSpawnData> Make(const ParticleData& row);
  ParticlesController Placed(ParticleIds id, glm::vec3 from, glm::vec3 to);

  engine::Node& particleRoot_;
  engine::Node& uiParticleRoot_;
  ParticleStorage storage_;
  std::shared_ptr<IFeedbackService> feedback_;
  std::map<ParticleIds, std::deque<std::shared_ptr<ParticleSpawnData>>> pool_;
};

}  // namespace BW::Screen
