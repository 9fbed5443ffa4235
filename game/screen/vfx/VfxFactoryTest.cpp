/*
 * Tests pooling, waiting and error reporting of the particle factory on a scene whose clock is
 * stepped by hand, and checks the shipped settings file. Most tests build short effects with Row,
 * let Fixture start a factory over them, then step frames and look at idle counts, node counts or
 * logs. Time passes only through the stepped frames, so the frame counts in each test decide
 * whether an effect ended by itself or ran into its limit.
 */
#include "screen/vfx/VfxFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "screen/ScreenTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Screen {
namespace {

// Particles live 0.3 s and emission lasts 0.1 s, so an effect is over after about 0.4 s, well
// inside the 2 s limit. A test that wants the limit has to make its row endless.
ParticleData Row(ParticleIds id, bool cached, bool attractor, FeedbackType feedback = FeedbackType::None) {
  ParticleData row;
  row.Id = id;
  row.IsCached = cached;
  row.Feedback = feedback;
  row.ParticleTemplate.duration = 0.1f;
  row.ParticleTemplate.startLifetime = {0.3f, 0.3f};
  row.ParticleTemplate.bursts = {{0, 4, 1, 0.1f}};
  if (attractor) row.ParticleAttractorTemplate = ParticleAttractorSettings{};
  row.MaxPlaySeconds = 2;
  return row;
}

struct Fixture {
  explicit Fixture(std::vector<ParticleData> rows) {
    scene.Attach(clock.loop);
    factory = std::make_shared<VfxFactory>(scene.CreateNode("World FX"), scene.CreateNode("UI FX"),
                                           ParticleStorage(std::move(rows)), feedback);
    factory->Start();
  }
  // Members are destroyed in reverse order, so the factory goes before the scene that owns its two
  // root nodes, as the factory requires.
  Testing::SteppedClock clock;
  engine::Scene scene;
  std::shared_ptr<Testing::RecordingFeedback> feedback = std::make_shared<Testing::RecordingFeedback>();
  std::shared_ptr<VfxFactory> factory;
};

TEST(VfxFactory, OverlappingPlaysOfACachedEffectGrowItsQueueByOneAndEachPlayRaisesItsFeedback) {
  Fixture f({Row(ParticleIds::FlyCoins, true, true, FeedbackType::CoinEmission)});
  ASSERT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 1u);
  ParticlesController first = f.factory->GetFlyCoins({0, 0, 0}, {5, 5, 0});
  engine::Task<> a = first.Play();
  // The queue is empty by now, so this play makes a second instance. Its controller is a temporary
  // that dies with the statement, and the task goes on with the shared state.
  engine::Task<> b = f.factory->GetFlyCoins({0, 0, 0}, {5, 5, 0}).Play();
  EXPECT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 0u);
  EXPECT_EQ(f.feedback->raised, (std::vector{FeedbackType::CoinEmission, FeedbackType::CoinEmission}));
  // 200 frames of 1/60 s are about 3.3 s, more than either the effect's life or its limit.
  f.clock.Frames(200, 1.0 / 60);
  EXPECT_TRUE(a.IsCompleted());
  EXPECT_TRUE(b.IsCompleted());
  EXPECT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 2u);
}

TEST(VfxFactory, AControllerPlacedAndThenPlayedTakesOneInstanceAndAnEffectWithoutFeedbackIsSilent) {
  Fixture f({Row(ParticleIds::FinishScreen, false, false)});
  const std::size_t nodes = f.scene.NodeCount();
  ParticlesController confetti = f.factory->GetParticle(ParticleIds::FinishScreen);
  EXPECT_EQ(f.scene.NodeCount(), nodes);  // nothing taken before it is used
  confetti.SetPosition({1, 2, 3});
  engine::Task<> play = confetti.Play();
  // SetPosition took the instance and Play reused it: one new node, as this row has no attractor.
  EXPECT_EQ(f.scene.NodeCount(), nodes + 1);
  EXPECT_EQ(confetti.ParticleSystem()->GetNode().Position(), glm::vec3(1, 2, 3));
  // One second is longer than the effect and shorter than its limit, so the play ended by itself.
  f.clock.Frames(60, 1.0 / 60);
  EXPECT_TRUE(play.IsCompleted());
  // The service is called even for None; staying silent is left to it.
  EXPECT_EQ(f.feedback->raised, std::vector{FeedbackType::None});
  // Destroying a node takes effect later, so the count is right only after the flush.
  f.scene.FlushDestroyed();
  EXPECT_EQ(f.scene.NodeCount(), nodes);  // not cached: made for the one play
}

TEST(VfxFactory, RatingStarsWriteTheirBurstCountOnTheInstanceWhichThePoolKeeps) {
  Fixture f({Row(ParticleIds::RatingStars, true, true)});
  ParticlesController three = f.factory->GetRatingStars({0, 0, 0}, {1, 1, 0}, 3);
  engine::ParticleEmitter* instance = three.ParticleSystem();
  EXPECT_EQ(instance->System().Settings().bursts[0].cycleCount, 3);
  three.ReturnToPool();
  // Start made a single instance and it has just come back, so the next taker must get the same
  // one, with the 3 still written on it.
  ParticlesController reused = f.factory->GetParticle(ParticleIds::RatingStars);
  EXPECT_EQ(reused.ParticleSystem(), instance);
  EXPECT_EQ(instance->System().Settings().bursts[0].cycleCount, 3);
  reused.ReturnToPool();
  EXPECT_EQ(f.factory->GetRatingStars({0, 0, 0}, {1, 1, 0}, 1).ParticleSystem()->System().Settings().bursts[0].cycleCount, 1);
}

TEST(VfxFactory, ArrivalListenersOfAPooledEffectEndWithTheirPlay) {
  ParticleData coins = Row(ParticleIds::FlyCoins, true, true);
  // The default delay of 0.3 s equals the particles' lifetime in Row.
  coins.ParticleAttractorTemplate->delay = 0;  // taken before they age out
  Fixture f({coins});
  int first = 0;
  int second = 0;
  ParticlesController a = f.factory->GetFlyCoins({0, 0, 0}, {1, 0, 0});
  engine::ParticleEmitter* instance = a.ParticleSystem();
  engine::Task<> play = a.SetOnAttracted([&] { ++first; }, false).Play();
  f.clock.Frames(200, 1.0 / 60);
  ASSERT_TRUE(play.IsCompleted());
  ASSERT_GT(first, 0);
  const int firstArrivals = first;
  // The pool holds one instance, so the second play runs on the emitter and attractor that the
  // first one listened to.
  ParticlesController b = f.factory->GetFlyCoins({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(b.ParticleSystem(), instance);
  play = b.SetOnAttracted([&] { ++second; }, false).Play();
  f.clock.Frames(200, 1.0 / 60);
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_EQ(first, firstArrivals);
  // Both plays use the same settings and frame steps, so they deliver equally many particles. A
  // listener left from the first play would have raised its count as well.
  EXPECT_EQ(second, firstArrivals);
}

TEST(VfxFactory, AMissingRowOrAttractorIsNamed) {
  Fixture f({Row(ParticleIds::FinishScreen, false, false)});
  // The inner catch checks the message and throws again, so that EXPECT_THROW can still check the
  // type. The exception already comes from placing the effect, before any Play.
  EXPECT_THROW(
      {
        try {
          f.factory->GetFlyCoins({0, 0, 0}, {1, 1, 0});
        } catch (const std::invalid_argument& error) {
          EXPECT_STREQ(error.what(), "Particle effect FlyCoins has no template in the particle storage");
          throw;
        }
      },
      std::invalid_argument);
  Utilities::ScopedLogRecording log;
  int calls = 0;
  f.factory->GetParticle(ParticleIds::FinishScreen).SetAttractorPosition({1, 1, 0}).SetOnAttracted([&] { ++calls; }, false);
  // One line from each of the two chained setters: both report the missing attractor and still
  // return the controller.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "FinishScreen ParticleAttractor is null");
}

TEST(VfxFactory, AnEffectThatNeverEndsIsPutAwayAfterItsLongestPlayTime) {
  ParticleData endless = Row(ParticleIds::FlyCoins, true, false);
  // Looping with a steady rate keeps particles alive for good, so only the time limit can end this
  // play.
  endless.ParticleTemplate.looping = true;
  endless.ParticleTemplate.rateOverTime = 20;
  Fixture f({endless});
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  engine::Task<> play = f.factory->GetParticle(ParticleIds::FlyCoins).Play();
  // 19 steps of 0.1 s reach 1.9 s, just short of the limit of 2 s; the next step reaches it.
  f.clock.Frames(19, 0.1);
  EXPECT_FALSE(play.IsCompleted());
  f.clock.Frames(1, 0.1);
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 1u);
  EXPECT_TRUE(sink->Contains("Particle effect FlyCoins still played after 2 s and was put away", engine::LogLevel::Warning));
}

TEST(VfxFactory, ThePoolGivesBackAnInstanceWhenTheNodeItWasTakenForIsDestroyed) {
  Fixture f({Row(ParticleIds::FlyCoins, true, true)});
  engine::Node& owner = f.scene.CreateNode("coin counter");
  // The factory watches the owner through weak pointers only, so the instance in use is kept alive
  // by this variable.
  auto data = f.factory->GetParticle(ParticleIds::FlyCoins, &owner);
  EXPECT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 0u);
  f.scene.Destroy(owner);
  // The destruction is carried out during the frame, and that is when the instance goes back.
  f.clock.Frames(1);
  EXPECT_EQ(f.factory->IdleCount(ParticleIds::FlyCoins), 1u);
  EXPECT_FALSE(data->Particles->GetNode().ActiveSelf());
}

TEST(ParticleStorage, TheShippedRowsCoverEveryEffectAndTheFlyingOnesHaveAttractors) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  ParticleStorage storage = ParticleStorage::Load(Testing::Shipped(FeelAssets::ParticleStorage));
  storage.Init();
  // Any entry would mean a value that was rejected while loading or an id listed twice.
  EXPECT_TRUE(sink->Entries().empty());
  for (ParticleIds id : Utilities::EnumMembers<ParticleIds>::Values) {
    SCOPED_TRACE(std::string(Utilities::EnumName(id)));
    const ParticleData& row = storage.GetParticleData(id);
    // A looping effect would end only by its time limit, with a warning on each play.
    EXPECT_FALSE(row.ParticleTemplate.looping);
    EXPECT_EQ(row.ParticleAttractorTemplate.has_value(), id != ParticleIds::FinishScreen);
  }
}

}  // namespace
}  // namespace BW::Screen
