#include "engine/reactive/IntervalTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/reactive/Interval.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Frame numbers (1-based) at which the timer ticked.
struct TickLog {
  explicit TickLog(FrameLoop& l) : loop(&l) {}
  FrameLoop* loop;
  std::vector<std::uint64_t> frames;
  std::vector<std::int64_t> ticks;
  auto Handler() {
    return [this](std::int64_t tick) {
      frames.push_back(loop->Time().frameCount + 1);
      ticks.push_back(tick);
    };
  }
};

TEST(IntervalTimerTest, TicksOnFixedDeadlinesWithoutDrift) {
  FrameLoop loop;
  IntervalTimer timer(loop);
  TickLog log(loop);
  timer.Start(log.Handler(), 1.0);
  // 0.4 s frames: 1.2, 2.0, 3.2, 4.0 pass the deadlines 1, 2, 3, 4. Restarting the wait from each
  // tick's frame time would instead tick at 1.2, 2.4, 3.6.
  for (int i = 0; i < 10; ++i) loop.Step(0.4);
  EXPECT_THAT(log.frames, ElementsAre(3u, 5u, 8u, 10u));
  EXPECT_THAT(log.ticks, ElementsAre(0, 1, 2, 3));
}

TEST(IntervalTimerTest, SixtyStepsOfASixtiethMakeOneSecond) {
  FrameLoop loop;
  IntervalTimer timer(loop);
  TickLog log(loop);
  timer.Start(log.Handler());
  loop.RunFor(3.0, 1.0 / 60.0);
  EXPECT_THAT(log.frames, ElementsAre(60u, 120u, 180u));
}

TEST(IntervalTimerTest, AJumpPastSeveralDeadlinesTicksOnceAndKeepsThePhase) {
  FrameLoop loop;
  IntervalTimer timer(loop);
  TickLog log(loop);
  timer.Start(log.Handler(), 1.0);
  loop.Step(0.5);
  loop.Step(3.0);  // now 3.5: one tick for the deadlines 1, 2 and 3
  loop.Step(0.4);  // 3.9
  loop.Step(0.1);  // 4.0
  EXPECT_THAT(log.frames, ElementsAre(2u, 4u));
  EXPECT_THAT(log.ticks, ElementsAre(0, 1));
}

TEST(IntervalTimerTest, FollowsTheChosenClock) {
  FrameLoop loop;
  loop.SetTimeScale(0.5f);
  IntervalTimer scaled(loop);
  IntervalTimer unscaled(loop);
  TickLog scaledLog(loop);
  TickLog unscaledLog(loop);
  scaled.Start(scaledLog.Handler(), 1.0, Clock::Scaled);
  unscaled.Start(unscaledLog.Handler(), 1.0, Clock::Unscaled);
  for (int i = 0; i < 4; ++i) loop.Step(0.5);
  EXPECT_THAT(scaledLog.frames, ElementsAre(4u));
  EXPECT_THAT(unscaledLog.frames, ElementsAre(2u, 4u));
}

TEST(IntervalTimerTest, StopAndRestart) {
  FrameLoop loop;
  IntervalTimer timer(loop);
  EXPECT_FALSE(timer.IsRunning());
  int ticks = 0;
  timer.Start([&](std::int64_t) {
    if (++ticks == 2) timer.Stop();  // from inside its own tick
  }, 0.5);
  EXPECT_TRUE(timer.IsRunning());
  loop.RunFor(3.0, 0.25);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(timer.IsRunning());

  // A restart counts from the restart, and the old schedule is gone.
  TickLog log(loop);
  loop.Step(0.3);
  timer.Start(log.Handler(), 1.0);
  timer.Start(log.Handler(), 1.0);
  loop.RunFor(1.0, 0.25);
  EXPECT_THAT(log.ticks, ElementsAre(0));

  // A timer stopped by an earlier ticker in the same frame does not tick in that frame.
  IntervalTimer second(loop);
  int secondTicks = 0;
  auto stopper = loop.AddTicker(FramePhase::Components, [&](const FrameTime&) { second.Stop(); });
  second.Start([&](std::int64_t) { ++secondTicks; }, 0.25);
  loop.Step(0.25);
  EXPECT_EQ(secondTicks, 0);
  stopper.Disconnect();
}

TEST(IntervalTimerTest, IntervalRejectsANonPositivePeriod) {
  FrameLoop loop;
  EXPECT_THROW(Interval(loop, 0.0), std::invalid_argument);
  EXPECT_THROW(Interval(loop, -1.0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
