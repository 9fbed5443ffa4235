/*
 * Hands out particle effect instances and takes them back, reusing the cached ones. A controller
 * holds an id until something needs the instance, then takes one through GetParticle, which pops
 * the pool or calls Make. Play starts it, raises the feedback, waits and returns it through
 * HideParticles, which queues a cached instance and destroys another. Start must run before the
 * first request, because it builds the id map that lookups depend on. Controllers keep only a weak
 * pointer to the factory, so each use has to cope with the factory being gone.
 */
#include "screen/vfx/VfxFactory.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/NodeLifetime.h"
#include "engine/scene/Scene.h"
#include "utilities/logging/DevLog.h"

namespace BW::Screen {
namespace {

void LogNoAttractor(ParticleIds id) {
  Utilities::DevLog::Error(fmt::format("{0} ParticleAttractor is null", Utilities::EnumName(id)));
}

// Play time limits are measured in scaled time. Without a current frame loop this stays at 0, so a
// positive limit is not reached.
double Now() { return engine::FrameLoop::Current() ? engine::FrameLoop::Current()->Now(engine::Clock::Scaled) : 0; }

}  // namespace

// The state is shared so that a running Play can outlive its controller, and the factory is stored
// weakly so that a controller left around does not keep it alive.
ParticlesController::ParticlesController(std::shared_ptr<VfxFactory> factory, ParticleIds id,
                                         std::shared_ptr<IFeedbackService> feedback)
    : state_(std::make_shared<State>(State{factory, id, std::move(feedback), nullptr})) {}

// Returns null once the factory is gone. For an id without a row the factory's
// std::invalid_argument passes through, so any setter that needs the instance can throw it.
const std::shared_ptr<ParticleSpawnData>& ParticlesController::Data() {
  if (!state_->data)
    if (auto factory = state_->factory.lock()) state_->data = factory->GetParticle(state_->id, nullptr);
  return state_->data;
}

engine::ParticleEmitter* ParticlesController::ParticleSystem() { return Data() ? Data()->Particles.Get() : nullptr; }

engine::UiParticleAttractor* ParticlesController::ParticleAttractor() {
  return Data() ? Data()->ParticleAttractor.Get() : nullptr;
}

ParticlesController& ParticlesController::SetPosition(glm::vec3 position) {
  if (auto* particles = ParticleSystem()) particles->GetNode().SetPosition(position);
  return *this;
}

ParticlesController& ParticlesController::SetAttractorPosition(glm::vec3 position) {
  if (auto* attractor = ParticleAttractor()) attractor->GetNode().SetPosition(position);
  else LogNoAttractor(state_->id);
  return *this;
}

ParticlesController& ParticlesController::SetOnAttracted(std::function<void()> callback, bool once) {
  auto* attractor = ParticleAttractor();
  if (!attractor) {
    LogNoAttractor(state_->id);
    return *this;
  }
  // The handler needs a handle to its own connection to end it after one arrival, but that handle
  // exists only when Connect returns. The shared object is made first, captured, and filled in
  // afterwards.
  auto connection = std::make_shared<engine::Connection>();
  *connection = attractor->Attractor().ParticleArrived.Connect([callback = std::move(callback), once, connection] {
    if (once) connection->Disconnect();
    callback();
  });
  return *this;
}

// Not a coroutine itself: it takes the instance at the call and passes on the shared state by
// value, so the coroutine never touches this controller. That is why Play may be called on a
// temporary.
engine::Task<> ParticlesController::Play(engine::CancellationToken token) {
  std::shared_ptr<ParticleSpawnData> data = Data();
  return PlayAsync(state_, std::move(data), std::move(token));
}

engine::Task<> ParticlesController::PlayAsync(std::shared_ptr<State> state, std::shared_ptr<ParticleSpawnData> data,
                                              engine::CancellationToken token) {
  // The factory was already gone when Play asked for an instance, so there is nothing to play and
  // no feedback is raised.
  if (!data) co_return;
  if (auto* particles = data->Particles.Get()) particles->Play();
  state->feedback->Feedback(data->Feedback, token);
  const double deadline = Now() + data->MaxPlaySeconds;
  // The emitter is fetched again at each check because its node may be destroyed during the wait,
  // which also ends it. With a limit of 2 s, a play started at 5 s ends at 7 s at the latest.
  auto ended = engine::WaitUntil([data, token, deadline] {
    const engine::ParticleEmitter* particles = data->Particles.Get();
    return !particles || !particles->IsAlive() || token.IsCancellationRequested() || Now() >= deadline;
  });
  co_await ended;
  // Alive and not cancelled leaves the time limit as the reason the wait ended, and only that is
  // worth a warning.
  if (const auto* particles = data->Particles.Get(); particles && particles->IsAlive() && !token.IsCancellationRequested())
    engine::LogWarning(fmt::format("Particle effect {0} still played after {1} s and was put away",
                                   Utilities::EnumName(data->Id), data->MaxPlaySeconds));
  // A later use of the controller takes a new instance; this one goes back unless it already did.
  if (state->data == data) GiveBack(*state);
  else if (auto factory = state->factory.lock()) factory->HideParticles(data);
}

// The instance stays with the controller; a Play that is waiting gives it back once the effect is
// no longer alive.
void ParticlesController::Stop() {
  if (auto* particles = ParticleSystem()) particles->Stop();
}

void ParticlesController::ReturnToPool() { GiveBack(*state_); }

// The state is emptied before the factory is called, so a second call finds nothing and returns.
void ParticlesController::GiveBack(State& state) {
  std::shared_ptr<ParticleSpawnData> data = std::exchange(state.data, nullptr);
  if (!data) return;
  if (auto factory = state.factory.lock()) factory->HideParticles(data);
}

VfxFactory::VfxFactory(engine::Node& particleRoot, engine::Node& uiParticleRoot, ParticleStorage storage,
                       std::shared_ptr<IFeedbackService> feedback)
    : particleRoot_(particleRoot), uiParticleRoot_(uiParticleRoot), storage_(std::move(storage)), feedback_(std::move(feedback)) {}

// Init has to come first, as GetCached reads the map it builds. The instances wait with their
// nodes inactive until GetParticle switches them on.
void VfxFactory::Start() {
  storage_.Init();
  pool_.clear();
  for (const ParticleData* row : storage_.GetCached()) {
    auto data = Make(*row);
    data->Particles->GetNode().SetActive(false);
    if (auto* attractor = data->ParticleAttractor.Get()) attractor->GetNode().SetActive(false);
    pool_[row->Id].push_back(std::move(data));
  }
}

std::shared_ptr<ParticleSpawnData> VfxFactory::Make(const ParticleData& row) {
  engine::Node& parent = row.IsUi ? uiParticleRoot_ : particleRoot_;
  engine::Scene& scene = parent.GetScene();
  engine::Node& node = scene.CreateNode(std::string(Utilities::EnumName(row.Id)), &parent);
  auto& emitter = node.AddComponent<engine::ParticleEmitter>(row.ParticleTemplate);
  // Taking an instance from the pool activates its node, which must not start the effect before it
  // has been placed and Play is called.
  emitter.SetPlayOnEnable(false);
  if (row.IsUi) emitter.SetClock(engine::Clock::Unscaled);
  auto data = std::make_shared<ParticleSpawnData>();
  data->IsCached = row.IsCached;
  data->Id = row.Id;
  data->Particles = emitter.GetRef<engine::ParticleEmitter>();
  data->Feedback = row.Feedback;
  data->MaxPlaySeconds = row.MaxPlaySeconds;
  if (row.ParticleAttractorTemplate) {
    // The attractor's node is a sibling of the emitter's, not a child. The two can be positioned
    // apart, but each must also be activated, hidden and destroyed on its own.
    engine::Node& attractorNode = scene.CreateNode(node.Name() + " Attractor", &parent);
    auto& attractor = attractorNode.AddComponent<engine::UiParticleAttractor>();
    attractor.SetEmitter(&emitter);
    const ParticleAttractorSettings& a = *row.ParticleAttractorTemplate;
    attractor.Attractor().SetDelay(a.delay);
    attractor.Attractor().SetSpeed(a.speed);
    attractor.Attractor().SetAcceleration(a.acceleration);
    attractor.Attractor().SetArrivalDistance(a.arrivalDistance);
    data->ParticleAttractor = attractor.GetRef<engine::UiParticleAttractor>();
  }
  return data;
}

// The row is looked up first, so an id without one throws before the pool is touched.
std::shared_ptr<ParticleSpawnData> VfxFactory::GetParticle(ParticleIds id, engine::Node* observe) {
  const ParticleData& row = storage_.GetParticleData(id);
  std::shared_ptr<ParticleSpawnData> data;
  auto& queue = pool_[id];
  if (row.IsCached && !queue.empty()) {
    data = std::move(queue.front());
    queue.pop_front();
    if (auto* particles = data->Particles.Get()) particles->GetNode().SetActive(true);
    if (auto* attractor = data->ParticleAttractor.Get()) attractor->GetNode().SetActive(true);
  } else {
    data = Make(row);
  }
  data->DisposeObservable();
  if (observe) {
    // Weak pointers keep the registration from holding the instance or the factory alive for as
    // long as the observed node exists. If either is gone by then, the callback does nothing.
    std::weak_ptr<ParticleSpawnData> weak = data;
    std::weak_ptr<VfxFactory> self = weak_from_this();
    data->destroyObservation = engine::GetCancellationTokenOnDestroy(*observe).Register([weak, self] {
      auto d = weak.lock();
      auto factory = self.lock();
      if (d && factory) factory->HideParticles(d);
    });
  }
  return data;
}

void VfxFactory::HideParticles(const std::shared_ptr<ParticleSpawnData>& data) {
  if (!data) return;
  data->DisposeObservable();
  engine::ParticleEmitter* particles = data->Particles.Get();
  engine::UiParticleAttractor* attractor = data->ParticleAttractor.Get();
  if (data->IsCached) {
    // An instance whose emitter was destroyed from outside is not queued, since a later play could
    // show nothing with it.
    if (!particles) return;
    particles->Stop(true);
    particles->GetNode().SetActive(false);
    if (attractor) {
      // The attractor is reused with the instance, so listeners left on it would run again for the
      // next play's particles.
      attractor->Attractor().RemoveAllListeners();
      attractor->GetNode().SetActive(false);
    }
    auto& queue = pool_[data->Id];
    // An instance can be hidden twice, for example by ReturnToPool and then by the Play that was
    // waiting on it. Queued twice, it would be handed to two plays at once.
    if (std::find(queue.begin(), queue.end(), data) == queue.end()) queue.push_back(data);
    return;
  }
  if (particles) {
    particles->Stop(true);
    particles->GetScene().Destroy(particles->GetNode());
  }
  if (attractor) attractor->GetScene().Destroy(attractor->GetNode());
}

// shared_from_this needs the factory to be owned by a shared_ptr. No instance is taken yet.
ParticlesController VfxFactory::GetParticle(ParticleIds id) { return ParticlesController(shared_from_this(), id, feedback_); }

// Moving the emitter takes the instance, so a missing row throws here and not later at Play. An
// effect without attractor is still returned, with the error logged.
ParticlesController VfxFactory::Placed(ParticleIds id, glm::vec3 from, glm::vec3 to) {
  ParticlesController controller = GetParticle(id);
  controller.SetPosition(from);
  controller.SetAttractorPosition(to);
  return controller;
}

ParticlesController VfxFactory::GetFlyCoins(glm::vec3 from, glm::vec3 to) { return Placed(ParticleIds::FlyCoins, from, to); }

ParticlesController VfxFactory::GetSafeSubAward(glm::vec3 from, glm::vec3 to,
                                                std::vector<std::shared_ptr<engine::Texture>> sprites) {
  ParticlesController controller = Placed(ParticleIds::SafeSubAward, from, to);
  if (auto* particles = controller.ParticleSystem()) particles->System().SetSprites(std::move(sprites));
  return controller;
}

ParticlesController VfxFactory::GetSafeAward(glm::vec3 from, glm::vec3 to,
                                             std::vector<std::shared_ptr<engine::Texture>> sprites) {
  ParticlesController controller = Placed(ParticleIds::SafeAward, from, to);
  if (auto* particles = controller.ParticleSystem()) particles->System().SetSprites(std::move(sprites));
  return controller;
}

// The count is written to the instance and not to the stored row. A pooled instance therefore
// keeps it until the next call here: after 3 and then 1, the burst has one cycle. A row without
// bursts ignores the count.
ParticlesController VfxFactory::GetRatingStars(glm::vec3 from, glm::vec3 to, int particlesCount) {
  ParticlesController controller = Placed(ParticleIds::RatingStars, from, to);
  if (auto* particles = controller.ParticleSystem()) {
    auto& bursts = particles->System().Settings().bursts;
    if (!bursts.empty()) bursts.front().cycleCount = particlesCount;
  }
  return controller;
}

// Counts only the instances waiting in the queue, not those in play. It uses find because a const
// method cannot let the map add an empty queue.
std::size_t VfxFactory::IdleCount(ParticleIds id) const {
  auto it = pool_.find(id);
  return it == pool_.end() ? 0 : it->second.size();
}

}  // namespace BW::Screen
