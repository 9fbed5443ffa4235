#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleAttractor.h"

namespace engine {
namespace {

void StepFor(ParticleSystem& system, float seconds, float dt = 1.0f / 60) {
  for (float t = 0; t < seconds - 1e-5f; t += dt) system.Update(dt);
}

TEST(ParticleSystem, BurstsFireTheirCyclesAndTheRateEmitsEvenly) {
  struct Case {
    const char* name;
    ParticleSettings settings;
    float run;
    std::size_t expected;
  };
  ParticleSettings burst;
  burst.startLifetime = {10, 10};
  burst.bursts = {{0, 5, 3, 0.2f}};
  ParticleSettings late = burst;
  late.bursts = {{0.5f, 4, 1, 0}};
  ParticleSettings rate;
  rate.startLifetime = {10, 10};
  rate.rateOverTime = 30;
  ParticleSettings capped = rate;
  capped.maxParticles = 12;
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
  ASSERT_GT(prewarmed.ParticleCount(), 10u);
  for (std::size_t i = 0; i < stepped.ParticleCount(); ++i) {
    EXPECT_NEAR(glm::distance(prewarmed.Particles()[i].position, stepped.Particles()[i].position), 0, 1e-4f);
    EXPECT_EQ(prewarmed.Particles()[i].startColor, glm::vec4(1, 0, 0, 1));
  }
  // Colour fades with age; size scales towards the end scale.
  const Particle& p = stepped.Particles().front();
  EXPECT_LT(stepped.ColorOf(p).a, 1);
}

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
  EXPECT_EQ(system.ParticleCount(), 3u);
  system.Settings().looping = false;
  StepFor(system, 1.1f);
  EXPECT_FALSE(system.IsEmitting());
}

TEST(ParticleSystem, SpritesAreChosenFromTheSheetList) {
  ParticleSettings settings;
  settings.bursts = {{0, 40, 1, 0}};
  ParticleSystem system(settings);
  system.SetSprites({Texture::Solid({1, 0, 0, 1}), Texture::Solid({0, 1, 0, 1}), Texture::Solid({0, 0, 1, 1})});
  system.Play();
  system.Update(0.01f);
  bool seen[3] = {};
  for (const auto& p : system.Particles()) {
    ASSERT_GE(p.sprite, 0);
    ASSERT_LT(p.sprite, 3);
    seen[p.sprite] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(ParticleAttractor, EveryParticleArrivesExactlyOnceEvenIfItWouldHaveDied) {
  ParticleSettings settings;
  settings.startLifetime = {0.4f, 0.4f};  // shorter than the flight: held particles must not age out
  settings.startSpeed = {1, 1};
  settings.bursts = {{0, 12, 1, 0}};
  auto system = std::make_shared<ParticleSystem>(settings);
  ParticleAttractor attractor(system);
  attractor.SetTarget({0, 10, 0});
  attractor.SetDelay(0.2f);
  attractor.SetSpeed(4);
  attractor.SetAcceleration(0);
  int arrivals = 0;
  auto c = attractor.ParticleArrived.Connect([&] { ++arrivals; });
  system->Play();
  int reported = 0;
  for (int frame = 0; frame < 300 && system->IsAlive(); ++frame) {
    system->Update(1.0f / 60);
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
    system->Stop(true);
  });
  EXPECT_EQ(attractor.Update(0.01f), 3);
  EXPECT_EQ(arrivals, 3);
  attractor.RemoveAllListeners();
  EXPECT_EQ(attractor.ParticleArrived.HandlerCount(), 0u);
}

}  // namespace
}  // namespace engine
