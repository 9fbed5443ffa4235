/*
 * Tests timelines by stepping a frame loop by hand in frames of 0.05 s and checking node values at
 * known moments. The fixture gives one node a linear 0.5 s local move and a callback step at 0.3
 * s. Each test sets end values or adds steps, plays the timeline and counts frames from there.
 */
#include "engine/tween/TweenTimeline.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct TimelineFixture : ::testing::Test {
  // The manager is built from the loop and the node from the scene, so the loop and the scene must
  // be declared before them.
  FrameLoop loop;
  Scene scene;
  TweenManager tweens{loop};
  Node& key = scene.CreateNode("Key");
  TweenTimeline& timeline = key.AddComponent<TweenTimeline>();
  ValueTimelineItem<glm::vec3>* flight = nullptr;
  CallbackTimelineItem* flown = nullptr;

  TimelineFixture() {
    scene.Attach(loop);
    flight = &timeline.Add<ValueTimelineItem<glm::vec3>>(
        [this](const glm::vec3& to, double duration) { return DoLocalMove(key, to, duration); }, glm::vec3(0));
    flight->duration = 0.5;
    flight->ease = Ease::Linear;
    flown = &timeline.Add<CallbackTimelineItem>();
    flown->delay = 0.3;
    flown->label = "Flown";
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) loop.Step(0.05);
  }
};

TEST_F(TimelineFixture, PlaysWithAnEndValueSetAtRunTimeAndRaisesCallbackItems) {
  int reached = 0;
  int completed = 0;
  ScopedConnection a = flown->Reached.Connect([&] { ++reached; });
  ScopedConnection b = timeline.Completed.Connect([&] { ++completed; });
  EXPECT_EQ(timeline.Find("Flown"), flown);
  EXPECT_DOUBLE_EQ(timeline.Duration(), 0.5);

  flight->SetEndValue({4, 0, 0});
  timeline.Play();
  // Five frames are 0.25 s, half of the linear flight, so x is half of 4. The callback at 0.3 s
  // needs the sixth frame.
  Steps(5);
  EXPECT_NEAR(key.LocalPosition().x, 2.0f, 1e-5);
  EXPECT_EQ(reached, 0);
  Steps(1);
  EXPECT_EQ(reached, 1);
  Steps(4);
  EXPECT_EQ(key.LocalPosition().x, 4.0f);
  EXPECT_EQ(completed, 1);

  // A second flight somewhere else, from where the key is now.
  flight->SetEndValue({4, 2, 0});
  timeline.Play();
  Steps(10);
  EXPECT_EQ(key.LocalPosition(), glm::vec3(4, 2, 0));
  EXPECT_EQ(reached, 2);
}

TEST_F(TimelineFixture, PausedAtOnceThenRestartedWithItsDelay) {
  timeline.delay = 0.2;
  flight->SetEndValue({1, 0, 0});
  Sequence s = timeline.Play();
  s.SetAutoKill(false);
  s.Pause();
  // Without the pause, ten frames would cover the 0.2 s delay and 0.3 s of the flight.
  Steps(10);
  EXPECT_EQ(key.LocalPosition().x, 0);
  timeline.Restart().SetAutoKill(false);
  // Four frames only use up the 0.2 s delay. Five more are 0.25 s of a 0.5 s flight to 1, hence
  // 0.5.
  Steps(4);
  EXPECT_EQ(key.LocalPosition().x, 0) << "still in the delay";
  Steps(5);
  EXPECT_NEAR(key.LocalPosition().x, 0.5f, 1e-5);
  EXPECT_FALSE(s.IsActive()) << "the old sequence was killed";
}

TEST_F(TimelineFixture, LinkItemPlaysAnotherTimelineInItsSlot) {
  Node& other = scene.CreateNode("Bounce");
  auto& bounce = other.AddComponent<TweenTimeline>();
  auto& scale = bounce.Add<ValueTimelineItem<glm::vec3>>(
      [&other](const glm::vec3& to, double duration) { return DoScale(other, to, duration); }, glm::vec3(2));
  scale.duration = 0.2;
  scale.ease = Ease::Linear;
  auto& link = timeline.Add<LinkTimelineItem>();
  link.delay = 0.5;
  link.timeline = &bounce;
  EXPECT_DOUBLE_EQ(timeline.Duration(), 0.7);
  timeline.Play();
  // Twelve frames are 0.6 s, which is 0.1 s into the linked slot: halfway from scale 1 to 2.
  Steps(12);
  EXPECT_NEAR(other.LocalScale().x, 1.5f, 1e-5);
  Steps(2);
  EXPECT_EQ(other.LocalScale().x, 2.0f);
}

TEST_F(TimelineFixture, DestroyingTheNodeKillsThePlayingTimeline) {
  int completed = 0;
  ScopedConnection b = timeline.Completed.Connect([&] { ++completed; });
  timeline.Play();
  Steps(2);
  scene.Destroy(key);
  // Twenty frames are 1 s, twice the timeline's length, so a surviving sequence would have
  // completed by now.
  Steps(20);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
