/*
 * Tests tweens, sequences and managers by stepping a real FrameLoop by hand and comparing values
 * and callback logs at known times. The fixture holds a loop, a scene attached to it and the
 * manager that the tween factories find as the current one. Most tests advance in steps of 0.05
 * seconds, so expected values follow from the number of steps, the duration and the ease.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Twenty steps make one second, so step counts below convert directly to time.
constexpr double kDt = 0.05;

// Member order matters: the manager is built on the loop, and members are destroyed in reverse, so
// the loop goes last.
struct TweenFixture : ::testing::Test {
  FrameLoop loop;
  Scene scene;
  TweenManager tweens{loop};
  TweenFixture() { scene.Attach(loop); }
  void Steps(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) loop.Step(dt);
  }
};

TEST(Eases, EndsAreExactAndMidpointsMatchTheCurves) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // OutExpo at half time is 1 - 2^-5 = 0.96875. OutBack is above 1 there because it overshoots
  // before settling.
  const Case cases[] = {
      {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},   {Ease::InOutQuart, 0.5f},    {Ease::OutExpo, 0.96875f},
      {Ease::InSine, 0.2928932f}, {Ease::OutBounce, 0.765625f}, {Ease::OutBack, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly, since a finished tween must land on its end value without
    // rounding error.
    EXPECT_EQ(Evaluate(c.ease, 0), 0);
    EXPECT_EQ(Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
  }
  // At half time InOutQuart and InOutQuad both give 0.5, so a quarter point tells them apart: 8 *
  // 0.25^4 = 0.03125 against 0.125 for the quadratic.
  EXPECT_NEAR(Evaluate(Ease::InOutQuart, 0.25f), 8 * 0.25f * 0.25f * 0.25f * 0.25f, 1e-6);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenFixture, ValuesAtSamplePointsFollowTheEaseAndNothingRunsAtCreation) {
  struct Case {
    Ease ease;
    float at25, at50, at100;
  };
  // Expected values are 10 times the eased time: at 0.25, InQuad gives 0.0625 and so 0.625, while
  // OutQuad gives 1 - 0.75^2 = 0.4375 and so 4.375.
  for (const Case& c : {Case{Ease::Linear, 2.5f, 5, 10}, Case{Ease::InQuad, 0.625f, 2.5f, 10},
                        Case{Ease::OutQuad, 4.375f, 7.5f, 10}}) {
    float value = 0;
    int updates = 0;
    // The lambdas refer to locals of this iteration, so the tween has to be finished before the
    // iteration ends; the 20 steps below see to that.
    To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0)
        .SetEase(c.ease)
        .OnUpdate([&] { ++updates; });
    EXPECT_EQ(updates, 0);
    Steps(5);
    EXPECT_NEAR(value, c.at25, 1e-4);
    Steps(5);
    EXPECT_NEAR(value, c.at50, 1e-4);
    Steps(10);
    EXPECT_EQ(value, c.at100);
    // One update per step, the last one coming from Finish rather than from the ordinary render
    // path.
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenFixture, RotationsTurnAlongTheShortArcAndStayRigid) {
  Node& ball = scene.CreateNode("Ball");
  DoLocalRotate(ball, {0, 90, 0}, 1.0).SetEase(Ease::Linear);
  Steps(10);
  // Half way: a quarter turn halved, forward leaning toward +x (left-handed, y up).
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(ball.Forward().x, s, 1e-4);
  EXPECT_NEAR(ball.Forward().z, s, 1e-4);
  EXPECT_NEAR(glm::length(ball.LocalRotation()), 1.0f, 1e-5) << "interpolated rotations stay unit";
  Steps(10);
  EXPECT_NEAR(ball.Forward().x, 1, 1e-5);

  // Three quarters of a turn arrives by the quarter turn the other way round.
  Node& arrow = scene.CreateNode("Arrow");
  // 270 degrees is the same facing as -90, so the short way passes -45 degrees at half time, where
  // x is -sin(45).
  DoRotate(arrow, {0, 270, 0}, 1.0).SetEase(Ease::Linear);
  Steps(10);
  EXPECT_NEAR(arrow.Forward().x, -s, 1e-4);
  Steps(10);
  EXPECT_NEAR(arrow.Forward().x, -1, 1e-5);
}

TEST_F(TweenFixture, DefaultEaseAndIntRounding) {
  int coins = 0;
  To<int>([&] { return coins; }, [&](const int& v) { coins = v; }, 100, 1.0);
  Steps(10);
  // 100 * (1 - 0.5^2) = 75; a linear default would give 50.
  EXPECT_EQ(coins, 75);  // OutQuad at half time
}

TEST_F(TweenFixture, DelayReadsTheStartValueWhenItEndsAndRelativeAddsToIt) {
  Node& node = scene.CreateNode("Key");
  // The delay lasts five steps. The fifth ends it with no time left over, so the tween starts at y
  // = 1 and shows that value; five more steps add half of 0.3.
  DoLocalMoveY(node, 0.3f, 0.5).SetRelative().SetEase(Ease::Linear).SetDelay(0.25);
  Steps(2);
  node.SetLocalPosition({0, 1, 0});  // moved by someone else during the delay
  Steps(3);
  EXPECT_NEAR(node.LocalPosition().y, 1.0f, 1e-6);
  Steps(5);
  EXPECT_NEAR(node.LocalPosition().y, 1.15f, 1e-5);
  Steps(5);
  EXPECT_NEAR(node.LocalPosition().y, 1.3f, 1e-6);
}

TEST_F(TweenFixture, ATweenStartedFromACompletionFirstAdvancesNextFrame) {
  std::vector<std::string> log;
  float a = 0, b = 0;
  Tween second;
  Virtual<float>(0, 1, 0.1, [&](const float& v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] {
    log.push_back("a done");
    second = Virtual<float>(0, 1, 0.1, [&](const float& v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] {
      log.push_back("b done");
    });
    EXPECT_EQ(b, 0) << "must not tick inside the call that creates it";
  });
  // The first tween completes in the second step. The one made by its callback waits in the
  // manager's list of new tweens, so b is still 0 after that step.
  Steps(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(second.IsPlaying());
  Steps(1);
  EXPECT_NEAR(b, 0.5f, 1e-5);
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a done", "b done"}));
}

TEST_F(TweenFixture, SequenceRunsAppendJoinIntervalAndCallbacksOnTime) {
  Node& node = scene.CreateNode("Camera");
  std::vector<std::pair<std::string, double>> log;
  // Logs the loop's time, so a callback is stamped with the frame that reached it; the times below
  // all fall on step boundaries.
  auto note = [&](const char* what) { log.emplace_back(what, loop.Time().time); };
  float size = 1;
  Sequence s = CreateSequence();
  // The timeline is: interval 0 to 0.1, move 0.1 to 0.3, size 0.1 to 0.2, "moved" at 0.3, interval
  // to 0.4, "end" at 0.4. The callback inserted at 0.15 is added last but runs first, and does not
  // lengthen the sequence.
  s.AppendInterval(0.1)
      .Append(DoMove(node, {2, 0, 0}, 0.2).SetEase(Ease::Linear))
      .Join(To<float>([&] { return size; }, [&](const float& v) { size = v; }, 3.0f, 0.1).SetEase(Ease::Linear))
      .AppendCallback([&] { note("moved"); })
      .AppendInterval(0.1)
      .AppendCallback([&] { note("end"); })
      .InsertCallback(0.15, [&] { note("inserted"); })
      .OnComplete([&] { note("complete"); });
  EXPECT_DOUBLE_EQ(s.Duration(), 0.4);
  Steps(2);  // t = 0.1: the interval is over, the move is at its start
  EXPECT_EQ(node.Position().x, 0);
  Steps(1);  // 0.15
  EXPECT_NEAR(node.Position().x, 0.5f, 1e-5);
  EXPECT_NEAR(size, 2.0f, 1e-5);
  Steps(1);  // 0.2: the joined tween is done, the move halfway
  EXPECT_EQ(size, 3.0f);
  EXPECT_NEAR(node.Position().x, 1.0f, 1e-5);
  Steps(4);
  EXPECT_EQ(node.Position().x, 2.0f);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].first, "inserted");
  EXPECT_NEAR(log[0].second, 0.15, 1e-9);
  EXPECT_EQ(log[1].first, "moved");
  EXPECT_NEAR(log[1].second, 0.30, 1e-9);
  // "end" and "complete" share the time 0.4, so their order in the log shows that callbacks on the
  // timeline run before OnComplete.
  EXPECT_EQ(log[2].first, "end");
  EXPECT_NEAR(log[2].second, 0.40, 1e-9);
  EXPECT_EQ(log[3].first, "complete");
}

TEST_F(TweenFixture, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    float afterOneAndHalf, atEnd;
  };
  // Fifteen steps are 0.75 seconds, or one and a half loops. Restart is halfway from 0 to 10, Yoyo
  // halfway back from 10, and Incremental halfway from 10 to 20. Restart and Yoyo agree there, so
  // only the end value separates them.
  for (const Case& c : {Case{LoopType::Restart, 5, 10}, Case{LoopType::Yoyo, 5, 0},
                        Case{LoopType::Incremental, 15, 20}}) {
    float value = 0;
    int steps = 0;
    Tween t = To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 0.5)
                  .SetEase(Ease::Linear)
                  .SetLoops(2, c.type)
                  .OnStepComplete([&] { ++steps; });
    Steps(15);
    EXPECT_NEAR(value, c.afterOneAndHalf, 1e-4) << static_cast<int>(c.type);
    Steps(5);
    EXPECT_NEAR(value, c.atEnd, 1e-4) << static_cast<int>(c.type);
    // The first comes from passing the loop boundary and the second from Finish; a count of 3
    // would mean the last loop was reported twice.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenFixture, KillWithAndWithoutCompletion) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> calls;
  };
  // Five steps are a quarter of the second, so a plain kill leaves the value at 2.5, while
  // completing first moves it to 10 and runs OnComplete before OnKill.
  for (const Case& c : {Case{false, 2.5f, {"kill"}}, Case{true, 10, {"complete", "kill"}}}) {
    float value = 0;
    std::vector<std::string> calls;
    Tween t = To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    Steps(5);
    t.Kill(c.complete);
    // The second call must do nothing, or the log would hold "kill" twice.
    t.Kill(c.complete);
    Steps(5);
    EXPECT_NEAR(value, c.value, 1e-5);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(TweenFixture, DestroyingANodeFromATweenCallbackKillsItsLinkedTweensWithoutCompleting) {
  Node& field = scene.CreateNode("Field");
  Node& ball = scene.CreateNode("Ball", &field);
  bool ballCompleted = false;
  bool ballKilled = false;
  // No SetLink here: the test relies on the factory linking the tween to the node it moves. The
  // ball is a child of the field, so destroying the field takes it along.
  DoLocalMove(ball, {5, 0, 0}, 1.0).OnComplete([&] { ballCompleted = true; }).OnKill([&] { ballKilled = true; });
  float fade = 0;
  Virtual<float>(0, 1, 0.1, [&](const float& v) { fade = v; }).SetLink(field).OnComplete([&] {
    scene.Destroy(field);
    EXPECT_EQ(field.Name(), "Field") << "still valid until the end of the frame";
  });
  Steps(2);
  EXPECT_EQ(fade, 1);
  // Destruction is carried out by the end of the step, children included, though the node was
  // still readable inside the callback.
  EXPECT_EQ(scene.NodeCount(), 0u);
  Steps(1);  // the ball's tween notices at its next advance
  EXPECT_TRUE(ballKilled);
  EXPECT_FALSE(ballCompleted);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, UnscaledTweensAndDelayedCallsIgnoreTheTimeScale) {
  loop.SetTimeScale(0);
  float scaled = 0, unscaled = 0;
  int calls = 0;
  Virtual<float>(0, 1, 0.2, [&](const float& v) { scaled = v; }).SetEase(Ease::Linear);
  Virtual<float>(0, 1, 0.2, [&](const float& v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(Clock::Unscaled);
  DelayedCall(0.1, [&] { ++calls; }, Clock::Unscaled);
  DelayedCall(0.1, [&] { ++calls; });
  // At time scale 0 the scaled clock's delta is 0, so those tweens stay at their start. The
  // unscaled ones get 0.1 seconds: half of the 0.2 second tween, and all of the delayed call's
  // wait.
  Steps(2);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5);
  EXPECT_EQ(calls, 1);
}

// The handles are taken by value so the coroutine keeps its own copies while suspended; the log is
// a plain pointer and must outlive the flow.
Task<> AwaitBoth(Tween a, Sequence b, std::vector<std::string>* log) {
  co_await a.AwaitCompletion();
  log->push_back("a");
  co_await b.AwaitCompletion();
  log->push_back("b");
}

TEST_F(TweenFixture, AwaitingATweenResumesOnCompletionOrKill) {
  std::vector<std::string> log;
  Tween a = DelayedCall(0.1, [] {});
  Sequence b = CreateSequence();
  b.AppendInterval(1.0);
  Task<> flow = AwaitBoth(a, b, &log);
  Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  b.Kill();
  // No step is taken after the kill: the waiting coroutine resumes inside Kill itself.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(flow.IsCompleted());
}

TEST_F(TweenFixture, RestartReplaysANonAutoKilledSequenceWithItsDelay) {
  int calls = 0;
  float value = 0;
  Sequence s = CreateSequence();
  s.Append(Virtual<float>(0, 1, 0.1, [&](const float& v) { value = v; }).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetAutoKill(false)
      .SetDelay(0.1);
  // While paused, Advance returns before counting the delay, so the four steps use up none of it.
  s.Pause();
  Steps(4);
  EXPECT_EQ(calls, 0);
  s.Restart();
  Steps(3);
  // Two steps cover the 0.1 delay, which Restart has reset, and the third is halfway through the
  // 0.1 second tween.
  EXPECT_EQ(value, 0.5f);
  Steps(1);
  EXPECT_EQ(calls, 1);
  // With auto-kill off the finished sequence is complete but not killed, which is what lets the
  // next Restart work.
  EXPECT_TRUE(s.IsComplete());
  s.Restart();
  EXPECT_EQ(value, 0) << "rewound at once";
  Steps(4);
  // The callback counts once per replay, so Restart must also rearm callbacks that have already
  // run.
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenFixture, PunchScaleReturnsToTheStartScale) {
  Node& node = scene.CreateNode("Button");
  DoPunchScale(node, glm::vec3(0.2f), 0.2, 0, 0);
  // Half of the 0.2 seconds is the peak of the punch, 1 + 0.2; the end must be exactly the start
  // scale, so repeated punches cannot drift.
  Steps(2);
  EXPECT_NEAR(node.LocalScale().x, 1.2f, 1e-5);
  Steps(2);
  EXPECT_EQ(node.LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TweenManagerCurrent, ManagersDestroyedInAnyOrderLeaveTheNewestLiveOneOrNone) {
  // Two managers on one loop, destroyed first-made-first or newest-first; a third on a loop that
  // dies before it.
  for (const bool oldestFirst : {true, false}) {
    SCOPED_TRACE(oldestFirst ? "oldest destroyed first" : "newest destroyed first");
    FrameLoop loop;
    auto a = std::make_unique<TweenManager>(loop);
    auto b = std::make_unique<TweenManager>(loop);
    EXPECT_EQ(TweenManager::Current(), b.get());
    (oldestFirst ? a : b).reset();
    // Destroying the older manager leaves the newer one current; destroying the newer one brings
    // the older one back.
    EXPECT_EQ(TweenManager::Current(), oldestFirst ? b.get() : a.get());
    (oldestFirst ? b : a).reset();
    EXPECT_EQ(TweenManager::Current(), nullptr);
  }
  auto loop = std::make_unique<FrameLoop>();
  auto outliving = std::make_unique<TweenManager>(*loop);
  // The loop held the list of managers, so the surviving manager's weak pointer to it expires
  // here.
  loop.reset();
  EXPECT_EQ(TweenManager::Current(), nullptr);
  outliving.reset();  // its loop is gone: nothing to unregister from
  FrameLoop next;
  // A new loop starts with an empty list and does not pick up managers made for an earlier one.
  EXPECT_EQ(TweenManager::Current(), nullptr);
}

TEST(TweenManagerCurrent, EachLoopHasItsOwn) {
  FrameLoop first;
  TweenManager firstTweens(first);
  FrameLoop second;  // the newest loop is the current one
  // The first loop still has a live manager, but the lookup does not fall back to it.
  EXPECT_EQ(TweenManager::Current(), nullptr) << "the second loop has no manager yet";
  TweenManager secondTweens(second);
  EXPECT_EQ(TweenManager::Current(), &secondTweens);
}

}  // namespace
}  // namespace engine
