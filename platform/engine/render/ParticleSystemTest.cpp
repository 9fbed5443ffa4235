/*
 * Runs particle systems on small fixed time steps, with no window or GPU, and checks what they
 * leave behind: counts, positions, colours, frames and draw calls. Most tests fill a
 * ParticleSettings, build a system from it, call Play and then step it, through StepFor or one
 * tiny Update when only freshly born particles matter. The last two tests share one system with a
 * ParticleAttractor. Where one test steps both, the system goes first and the attractor second in
 * every frame.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleAttractor.h"
#include "engine/render/RecordingRenderer.h"

#include <array>
#include <set>

namespace engine {
namespace {

// Takes whole steps, so a length that is not a multiple of dt runs a little over. The 1e-5 slack
// absorbs rounding in the summed t: half a second at 1/60 gives 30 updates, not a 31st because the
// sum fell just short.
void StepFor(ParticleSystem& system, float seconds, float dt = 1.0f / 60) {
  for (float t = 0; t < seconds - 1e-5f; t += dt) system.Update(dt);
}

// Lifetimes of 10 s outlast the longest run of 2.5 s, so no particle dies and the live count
// equals the number emitted.
TEST(ParticleSystem, BurstsFireTheirCyclesAndTheRateEmitsEvenly) {
  struct Case {
    const char* name;
    ParticleSettings settings;
    float run;
    std::size_t expected;
  };
  ParticleSettings burst;
  burst.startLifetime = {10, 10};
  // Five particles, three times, 0.2 s apart: they fire at 0, 0.2 and 0.4 s, which makes 15 well
  // before the 1 s run ends.
  burst.bursts = {{0, 5, 3, 0.2f}};
  ParticleSettings late = burst;
  late.bursts = {{0.5f, 4, 1, 0}};
  ParticleSettings rate;
  rate.startLifetime = {10, 10};
  rate.rateOverTime = 30;
  // At 30 a second the 1 s run would emit about 30 particles, so a count of 12 can only come from
  // the cap.
  ParticleSettings capped = rate;
  capped.maxParticles = 12;
  // The 1 s cycles begin at 0, 1 and 2 s within the 2.5 s run, and two particles from each make
  // six.
  ParticleSettings looping = burst;
  looping.looping = true;
  looping.duration = 1;
  looping.bursts = {{0, 2, 1, 0}};
  const Case cases[] = {
      {"three cycles of five", burst, 1.0f, 15},
      {"a burst at 0.5 s has not fired at 0.4 s", late, 0.4f, 0},
      {"a burst at 0.5 s fired by 0.6 s", late, 0.6f, 4},
      {"thirty a second for half a second", rate, 0.5f, 15},
      {"the cap holds", capped, 1.0f, 12},
      {"a looping burst fires every cycle", looping, 2.5f, 6},
  };
  for (const auto& c : cases) {
    ParticleSystem system(c.settings);
    system.Play();
    StepFor(system, c.run);
    EXPECT_EQ(system.ParticleCount(), c.expected) << c.name;
  }
}

// At 20 a second and 0.5 s of life, about ten particles are alive when Stop is called. They differ
// in age, so 0.25 s later some are gone and some remain. After 0.55 s in all, even the youngest
// has passed its lifetime.
TEST(ParticleSystem, StopEmittingLetsParticlesLiveOutThenTheEffectIsDead) {
  ParticleSettings settings;
  settings.looping = true;
  settings.rateOverTime = 20;
  settings.startLifetime = {0.5f, 0.5f};
  ParticleSystem system(settings);
  system.Play();
  StepFor(system, 1);
  EXPECT_TRUE(system.IsAlive());
  system.Stop();
  const auto count = system.ParticleCount();
  EXPECT_GT(count, 0u);
  EXPECT_TRUE(system.IsAlive());
  StepFor(system, 0.25f);
  EXPECT_LT(system.ParticleCount(), count);
  EXPECT_GT(system.ParticleCount(), 0u);
  StepFor(system, 0.3f);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

// The three particles are born at the start and die near 0.3 s, so at 0.5 s only the end of the
// emitter's duration still decides whether the effect is alive.
TEST(ParticleSystem, OneShotIsDeadAfterItsDurationAndLastParticle) {
  ParticleSettings settings;
  settings.duration = 0.5f;
  settings.startLifetime = {0.3f, 0.3f};
  settings.bursts = {{0, 3, 1, 0}};
  ParticleSystem system(settings);
  system.Play();
  StepFor(system, 0.5f);
  EXPECT_FALSE(system.IsEmitting());
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

// Both systems share a seed and a step of 1/30 s, the longest step Simulate takes. Another step
// length would change when particles are born and how their motion is summed, and the positions
// would no longer match.
TEST(ParticleSystem, PrewarmMatchesSteppingAndStartColourApplies) {
  ParticleSettings settings;
  settings.looping = true;
  settings.rateOverTime = 25;
  settings.startLifetime = {0.5f, 2};
  settings.startSpeed = {1, 3};
  settings.gravityModifier = 0.2f;
  settings.seed = 42;
  ParticleSystem stepped(settings), prewarmed(settings);
  stepped.SetStartColor({1, 0, 0, 1});
  prewarmed.SetStartColor({1, 0, 0, 1});
  stepped.Play();
  StepFor(stepped, 1.5f, 1.0f / 30);
  prewarmed.Simulate(1.5f);
  ASSERT_EQ(prewarmed.ParticleCount(), stepped.ParticleCount());
  // Keeps the loop below from passing on an empty or nearly empty system.
  ASSERT_GT(prewarmed.ParticleCount(), 10u);
  // Particles are paired by index, so both runs must also keep them in the same order.
  for (std::size_t i = 0; i < stepped.ParticleCount(); ++i) {
    EXPECT_NEAR(glm::distance(prewarmed.Particles()[i].position, stepped.Particles()[i].position), 0, 1e-4f);
    EXPECT_EQ(prewarmed.Particles()[i].startColor, glm::vec4(1, 0, 0, 1));
  }
  // Colour fades with age; size scales towards the end scale.
  const Particle& p = stepped.Particles().front();
  // fadeOut is on by default and the start alpha is 1, so an alpha below 1 can only come from the
  // particle's age.
  EXPECT_LT(stepped.ColorOf(p).a, 1);
}

// Settings() hands out a reference, so duration, looping and the burst list can change between two
// steps. The system keeps a fired count per burst, which has to keep up with a list that grows
// during play.
TEST(ParticleSystem, SettingsChangedWhilePlayingAreSafe) {
  ParticleSettings settings;
  settings.looping = true;
  settings.duration = 2;
  settings.startLifetime = {10, 10};
  ParticleSystem system(settings);
  system.Play();
  StepFor(system, 1.5f);
  system.Settings().duration = 1;  // already past the new end: the next step starts a new cycle
  system.Settings().bursts.push_back({0, 3, 1, 0});
  system.Update(1.0f / 60);
  // Exactly three: the new cycle begins within this single step, and the added burst at time 0
  // fires once in it.
  EXPECT_EQ(system.ParticleCount(), 3u);
  system.Settings().looping = false;
  // Longer than the shortened 1 s duration, so the current cycle runs out and, with looping off,
  // no other follows.
  StepFor(system, 1.1f);
  EXPECT_FALSE(system.IsEmitting());
}

TEST(ParticleSystem, SpritesAreChosenFromTheSheetList) {
  ParticleSettings settings;
  // With 40 even picks among three sprites, the chance of missing one is below one in a million,
  // and the fixed seed makes each run pick the same.
  settings.bursts = {{0, 40, 1, 0}};
  ParticleSystem system(settings);
  system.SetSprites({Texture::Solid({1, 0, 0, 1}), Texture::Solid({0, 1, 0, 1}), Texture::Solid({0, 0, 1, 1})});
  system.Play();
  system.Update(0.01f);
  bool seen[3] = {};
  for (const auto& p : system.Particles()) {
    // These two must be ASSERTs: p.sprite indexes the three-element array below, so a bad value
    // has to end the test first.
    ASSERT_GE(p.sprite, 0);
    ASSERT_LT(p.sprite, 3);
    seen[p.sprite] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(ParticleSystem, CurvesRotationAndSheetFramesFollowEachParticlesAge) {
  ParticleSettings settings;
  settings.startLifetime = {1, 1};
  settings.startSpeed = {0, 0};
  settings.startSize = {10, 10};
  // With the fade off, alpha comes from the colour keys alone.
  settings.fadeOut = false;
  settings.startRotation = {90, 90};
  settings.rotationSpeed = {180, 180};
  settings.colorOverLifetime = {{0, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1, {1, 0, 0, 0}}};
  // The first key is at 0.25, so its 0 also holds at birth. At age 0.75 the value is halfway from
  // 2 to 1, and 1.5 times the start size of 10 gives 15.
  settings.sizeOverLifetime = {{0.25f, 0}, {0.5f, 2}, {1, 1}};
  // frameCount stays 0, so all four cells play once: age 0.25 shows frame 1, and age 0.99 gives
  // 3.96, which is still frame 3. As v points up, the top row spans v from 0.5 to 1.
  settings.textureSheet = {.enabled = true, .columns = 2, .rows = 2};
  settings.bursts = {{0, 1, 1, 0}};
  ParticleSystem system(settings);
  system.Play();
  system.Update(1e-4f);  // born at age 0
  struct Case {
    float age;
    glm::vec4 color;
    float size;
    int frame;
    glm::vec4 uv;  // frames run left to right from the top row
  };
  const Case cases[] = {
      {0.0f, {1, 1, 1, 1}, 0, 0, {0, 0.5f, 0.5f, 1}},
      {0.25f, {1, 0.5f, 0.5f, 1}, 0, 1, {0.5f, 0.5f, 1, 1}},
      {0.5f, {1, 0, 0, 1}, 20, 2, {0, 0, 0.5f, 0.5f}},
      {0.75f, {1, 0, 0, 0.5f}, 15, 3, {0.5f, 0, 1, 0.5f}},
      {0.99f, {1, 0, 0, 0.02f}, 10.2f, 3, {0.5f, 0, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    Particle& p = system.MutableParticles().at(0);
    // Setting the age by hand tests the drawing helpers without stepping. The lifetime is 1, so
    // age and normalised age are the same number.
    p.age = c.age;
    const glm::vec4 color = system.ColorOf(p);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(color[k], c.color[k], 1e-4f) << "age " << c.age;
    EXPECT_NEAR(system.SizeOf(p), c.size, 1e-3f) << "age " << c.age;
    EXPECT_EQ(system.FrameOf(p), c.frame) << "age " << c.age;
    EXPECT_EQ(system.UvRectOf(p), c.uv) << "age " << c.age;
  }
  // A fresh system, because the ages in the first were overwritten. The rotation is compared with
  // the particle's own age, so the check does not depend on how much of the birth step counted
  // towards it.
  ParticleSystem stepped(settings);
  stepped.Play();
  StepFor(stepped, 0.5f, 1.0f / 50);
  ASSERT_EQ(stepped.ParticleCount(), 1u);
  EXPECT_NEAR(stepped.Particles()[0].rotation, 90 + 180 * stepped.Particles()[0].age, 1e-3f);  // spins from its start angle
}

TEST(ParticleSystem, ShapesEmitFromTheirVolumeOrEdgeInTheirDirection) {
  struct Case {
    const char* name;
    ParticleShape shape;
    float thickness;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    bool (*where)(glm::vec3 position, glm::vec3 velocity);
  };
  const Case cases[] = {
      {"box: inside its size, upwards", ParticleShape::Box, 1,
       [](glm::vec3 p, glm::vec3 v) { return std::abs(p.x) <= 1 && std::abs(p.y) <= 2 && std::abs(p.z) <= 3 && v == glm::vec3(0, 1, 0); }},
      {"circle rim: on the rim in the x-y plane, outwards", ParticleShape::Circle, 0,
       [](glm::vec3 p, glm::vec3 v) { return std::abs(glm::length(p) - 3) < 1e-4f && p.z == 0 && glm::dot(glm::normalize(p), v) > 0.999f; }},
      {"circle: inside the disc", ParticleShape::Circle, 1, [](glm::vec3 p, glm::vec3) { return glm::length(p) <= 3 && p.z == 0; }},
      {"hemisphere: never downwards", ParticleShape::Hemisphere, 1,
       [](glm::vec3 p, glm::vec3 v) { return v.y >= 0 && glm::length(p) <= 3; }},
      {"sphere skin: on the sphere", ParticleShape::Sphere, 0, [](glm::vec3 p, glm::vec3) { return std::abs(glm::length(p) - 3) < 1e-4f; }},
      {"edge: along x, upwards", ParticleShape::Edge, 1,
       [](glm::vec3 p, glm::vec3 v) { return std::abs(p.x) <= 3 && p.y == 0 && p.z == 0 && v == glm::vec3(0, 1, 0); }},
  };
  for (const auto& c : cases) {
    ParticleSettings settings;
    settings.shape = c.shape;
    settings.shapeRadius = 3;
    settings.radiusThickness = c.thickness;
    // Full extents, so the box case expects half of each: 1, 2 and 3 from the centre.
    settings.boxSize = {2, 4, 6};
    // At speed 1 the velocity equals the emission direction, so the cases can compare it with a
    // unit vector directly.
    settings.startSpeed = {1, 1};
    settings.startLifetime = {10, 10};
    settings.bursts = {{0, 200, 1, 0}};
    ParticleSystem system(settings);
    system.Play();
    // A step this short moves a particle by a millionth of a unit at most, so the positions are
    // still those of birth. The pose is left at its default, which makes them relative to the
    // shape's centre too.
    system.Update(1e-6f);
    ASSERT_EQ(system.ParticleCount(), 200u) << c.name;
    // The containment checks alone would pass if all particles shared one valid point, so the
    // distance from the first particle must also exceed 1 somewhere.
    float spread = 0;
    for (const Particle& p : system.Particles()) {
      ASSERT_TRUE(c.where(p.position, p.velocity)) << c.name << " at " << p.position.x << ", " << p.position.y << ", " << p.position.z;
      spread = std::max(spread, glm::distance(p.position, system.Particles()[0].position));
    }
    EXPECT_GT(spread, 1) << c.name << ": everything came from one point";
  }
}

TEST(ParticleSystem, ConfettiPicksItsColoursAndASpriteSheetAnimatesThroughTheSprites) {
  ParticleSettings settings;
  settings.startLifetime = {1, 1};
  settings.startColorChoices = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // frameCount is 0 here as well, so the sheet runs over the whole sprite list.
  settings.textureSheet = {.enabled = true, .cycles = 2};
  settings.bursts = {{0, 30, 1, 0}};
  ParticleSystem system(settings);
  // The pictures are equal but the objects are separate, so the pointer comparison below can tell
  // the frames apart.
  const std::vector<std::shared_ptr<Texture>> frames = {Texture::Solid({1, 1, 1, 1}), Texture::Solid({1, 1, 1, 1}),
                                                        Texture::Solid({1, 1, 1, 1})};
  system.SetSprites(frames);
  system.Play();
  system.Update(1e-4f);
  // glm vectors have no ordering, so the colours go into the set as arrays.
  std::set<std::array<float, 4>> colours;
  for (const Particle& p : system.Particles()) colours.insert({p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a});
  EXPECT_EQ(colours.size(), 3u);
  // Two cycles of three sprites: each sixth of the life shows the next one.
  Particle p = system.Particles()[0];
  const int expected[] = {0, 1, 2, 0, 1, 2};
  for (int sixth = 0; sixth < 6; ++sixth) {
    // The middle of each sixth stays clear of the frame boundaries: for sixth 4 the age is 0.75,
    // and 0.75 x 2 cycles x 3 sprites is 4.5, the fifth frame, which wraps to sprite 1. p is a
    // copy, so the system's own ages stay equal.
    p.age = (static_cast<float>(sixth) + 0.5f) / 6;
    EXPECT_EQ(system.TextureOf(p), frames[static_cast<std::size_t>(expected[sixth])]) << sixth;
  }
  // All start on the first sprite: one texture, one draw call, until their ages part.
  EXPECT_EQ(RecordingRenderer::ParticleDrawCalls(system), 1u);
  // 0.25 x 6 is 1.5, so this particle shows the second sprite while the others stay on the first.
  system.MutableParticles()[1].age = 0.25f;
  EXPECT_EQ(RecordingRenderer::ParticleDrawCalls(system), 2u);
}

TEST(ParticleAttractor, EveryParticleArrivesExactlyOnceEvenIfItWouldHaveDied) {
  ParticleSettings settings;
  settings.startLifetime = {0.4f, 0.4f};  // shorter than the flight: held particles must not age out
  settings.startSpeed = {1, 1};
  settings.bursts = {{0, 12, 1, 0}};
  auto system = std::make_shared<ParticleSystem>(settings);
  ParticleAttractor attractor(system);
  attractor.SetTarget({0, 10, 0});
  // Less than the 0.4 s lifetime, so the pull can begin while the particles are still alive.
  attractor.SetDelay(0.2f);
  attractor.SetSpeed(4);
  attractor.SetAcceleration(0);
  int arrivals = 0;
  auto c = attractor.ParticleArrived.Connect([&] { ++arrivals; });
  system->Play();
  int reported = 0;
  // About 10 units at speed 4 take some 2.5 s. The limit of 300 frames, or 5 s, leaves room for
  // that and ends the loop if a particle never arrives.
  for (int frame = 0; frame < 300 && system->IsAlive(); ++frame) {
    system->Update(1.0f / 60);
    // Arrivals are counted by the signal and by the return value, and both must reach 12, so a
    // lost or doubled report shows in either.
    reported += attractor.Update(1.0f / 60);
  }
  EXPECT_EQ(arrivals, 12);
  EXPECT_EQ(reported, 12);
  EXPECT_FALSE(system->IsAlive());
}

TEST(ParticleAttractor, AListenerMayClearTheSystemAndDisabledAttractorsLeaveParticlesAlone) {
  ParticleSettings settings;
  settings.startLifetime = {5, 5};
  settings.startSpeed = {0, 0};
  settings.bursts = {{0, 3, 1, 0}};
  auto system = std::make_shared<ParticleSystem>(settings);
  ParticleAttractor attractor(system);
  attractor.SetDelay(0);
  attractor.SetArrivalDistance(100);  // everything arrives on the first pull
  system->Play();
  system->Update(0.01f);
  attractor.SetEnabled(false);
  EXPECT_EQ(attractor.Update(0.01f), 0);
  EXPECT_EQ(system->ParticleCount(), 3u);
  attractor.SetEnabled(true);
  int arrivals = 0;
  auto c = attractor.ParticleArrived.Connect([&] {
    ++arrivals;
    // The first callback empties the particle list while the attractor's Update is still running.
    // All three arrivals must be reported regardless, so Update may not rely on that list once
    // callbacks begin.
    system->Stop(true);
  });
  EXPECT_EQ(attractor.Update(0.01f), 3);
  EXPECT_EQ(arrivals, 3);
  attractor.RemoveAllListeners();
  EXPECT_EQ(attractor.ParticleArrived.HandlerCount(), 0u);
}

}  // namespace
}  // namespace engine
