/*
 * Tests curves, the timeline director and the animator with exact numbers. The director and
 * animator tests attach a Scene to a FrameLoop and advance it by fixed steps, so no real time
 * passes and positions, markers and states can be checked at known moments. Signals are recorded
 * into vectors to check their order as well as their number.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(AnimationCurve, HoldsOutsideItsKeysAndInterpolatesBetween) {
  const AnimationCurve line = AnimationCurve::Linear(0.2f, 1, 1.0f, 3);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  struct Case {
    const AnimationCurve* curve;
    float t, value;
  };
  // On the line, 0.6 is halfway from 0.2 to 1.0, so the value is halfway from 1 to 3. With flat
  // ends the ease is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
  for (const Case& c : {Case{&line, 0, 1}, Case{&line, 0.6f, 2}, Case{&line, 5, 3}, Case{&ease, 0.5f, 0.5f},
                        Case{&ease, 0.25f, 0.15625f}}) {
    EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5) << c.t;
  }
  // A curve without keys evaluates to 0.
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

// The director sits on Box and animates its child Lid. The connection is declared last, so it is
// destroyed before the vector its callback writes to.
struct DirectorFixture : ::testing::Test {
  FrameLoop loop;
  Scene scene;
  Node& box = scene.CreateNode("Box");
  Node& lid = scene.CreateNode("Lid", &box);
  TimelineDirector& director = box.AddComponent<TimelineDirector>();
  std::vector<std::string> markers;
  ScopedConnection connection = director.MarkerReached.Connect([this](const std::string& m) { markers.push_back(m); });

  DirectorFixture() {
    scene.Attach(loop);
    auto clip = std::make_shared<AnimationClip>(1.0f);
    clip->AddTrack("Lid", AnimationClip::Property::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 2));
    // No node has this path, so each run also covers a track that does not resolve.
    clip->AddTrack("Missing/Node", AnimationClip::Property::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 2));
    auto asset = std::make_shared<TimelineAsset>();
    asset->duration = 2;
    asset->tracks.push_back({"Open", TimelineTrack::Kind::Animation, clip, 0.5, 0, {}});
    asset->tracks.push_back({"Shine", TimelineTrack::Kind::Activation, nullptr, 1.0, 1.5, {}});
    asset->tracks.push_back({"Signals", TimelineTrack::Kind::Markers, nullptr, 0, 0, {{0, "start"}, {0.8, "drop"}, {1.9, "displayed"}}});
    director.SetAsset(asset);
    // Bindings go by track index: 0 is "Open", whose clip path "Lid" is relative to Box, and 1 is
    // "Shine", which switches Lid itself. The marker track needs none.
    director.SetGenericBinding(0, &box);
    director.SetGenericBinding(1, &lid);
  }
};

TEST_F(DirectorFixture, PlaysClipsAndActivationsOnTheClockAndStopsAtTheEnd) {
  director.Play();
  // Play applies the timeline at once: Lid's activation starts only at 1.0, so it is already off
  // before the first step.
  EXPECT_FALSE(lid.ActiveSelf());
  loop.RunFor(1.0, 0.05);
  // The clip starts at 0.5, so the line from 0 to 2 is at its middle.
  EXPECT_NEAR(lid.LocalPosition().y, 1.0f, 1e-4);  // clip time 0.5
  EXPECT_TRUE(lid.ActiveSelf());
  EXPECT_EQ(markers, (std::vector<std::string>{"start", "drop"}));
  int stopped = 0;
  ScopedConnection c = director.Stopped.Connect([&] { ++stopped; });
  // Runs to 2.5 s, past the duration of 2, so a second Stopped signal would be counted. The clip
  // ended at 1.5 and Lid stays at its last value.
  loop.RunFor(1.5, 0.05);
  EXPECT_FALSE(director.IsPlaying());
  EXPECT_EQ(stopped, 1);
  EXPECT_NEAR(lid.LocalPosition().y, 2.0f, 1e-4);
  EXPECT_FALSE(lid.ActiveSelf());
  EXPECT_EQ(markers.back(), "displayed");
}

TEST_F(DirectorFixture, JumpingToTheEndStillFiresTheMarkersOnTheWay) {
  director.Play();
  // One call with no loop step crosses the markers at 0, 0.8 and 1.9; each must fire once and in
  // time order.
  director.SetTime(director.Duration());
  EXPECT_EQ(markers, (std::vector<std::string>{"start", "drop", "displayed"}));
  director.SetTime(0.5);  // backward: nothing fires again
  EXPECT_EQ(markers.size(), 3u);
}

TEST(Animator, TriggersWaitForATransitionAndClipsChainToTheirNextState) {
  FrameLoop loop;
  Scene scene;
  scene.Attach(loop);
  Node& portal = scene.CreateNode("Portal");
  auto grow = std::make_shared<AnimationClip>(0.5f);
  // An empty path targets the node being sampled, here Portal.
  grow->AddTrack("", AnimationClip::Property::LocalScaleX, AnimationCurve::Linear(0, 0, 0.5f, 1));
  auto& animator = portal.AddComponent<Animator>();
  animator.AddState({"Hidden", nullptr, false, ""});
  animator.AddState({"Enter", grow, false, "Idle"});
  animator.AddState({"Idle", nullptr, true, ""});
  animator.AddTransition("Enter", "Hidden", "Enter");
  animator.AddTransition("Exit", "Idle", "Hidden");
  std::vector<std::string> entered;
  ScopedConnection c = animator.StateEntered.Connect([&](const std::string& s) { entered.push_back(s); });

  animator.SetTrigger("Exit");  // no transition from Hidden: stays set
  loop.Step(0.05);
  EXPECT_EQ(animator.CurrentState(), "Hidden");
  EXPECT_TRUE(animator.IsTriggerSet("Exit"));
  animator.SetTrigger("Enter");
  loop.Step(0.05);
  EXPECT_EQ(animator.CurrentState(), "Enter");
  // Five steps make 0.25 s, half the clip, so the scale is 0.5. The step that entered the state
  // adds no clip time.
  for (int i = 0; i < 5; ++i) loop.Step(0.05);
  EXPECT_NEAR(portal.LocalScale().x, 0.5f, 1e-4);
  for (int i = 0; i < 5; ++i) loop.Step(0.05);  // the clip ends at 0.5 s
  EXPECT_EQ(animator.CurrentState(), "Idle");
  loop.Step(0.05);  // the waiting Exit trigger is used now
  // The first "Hidden" shows that entering the initial state is signalled too. The last comes from
  // the Exit trigger set at the start, which is cleared once its transition is taken.
  EXPECT_EQ(entered, (std::vector<std::string>{"Hidden", "Enter", "Idle", "Hidden"}));
  EXPECT_FALSE(animator.IsTriggerSet("Exit"));
}

}  // namespace
}  // namespace engine
