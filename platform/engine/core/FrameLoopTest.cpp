/*
 * Drives real loops with hand-picked deltas and checks phase order, queueing, the three clocks,
 * thread rules and which loop is current. Handlers write to locals captured by reference, and the
 * assertions read those locals once Step has returned. Ticker connections sit in a bag or scoped
 * connection for the length of the test, because dropping one would unsubscribe its ticker.
 */
#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

TEST(FrameLoopTest, AFrameDrainsTheQueueThenRunsThePhasesInOrder) {
  FrameLoop loop;
  Trace trace;
  ConnectionBag tickers;
  // Added in reverse so the order comes from the phases, not from subscription.
  const std::pair<FramePhase, const char*> phases[] = {
      {FramePhase::EndOfFrame, "end"},   {FramePhase::Render, "render"}, {FramePhase::LateUpdate, "late"},
      {FramePhase::Tweens, "tweens"},    {FramePhase::Tasks, "tasks"},   {FramePhase::Components, "components"}};
  for (const auto& [phase, name] : phases)
    tickers += loop.AddTicker(phase, [&trace, name = std::string(name)](const FrameTime&) { trace.push_back(name); });
  // Posted after the tickers were added yet expected first, because Step drains the queue before
  // it raises a phase.
  loop.Post([&] { trace.push_back("queue"); });

  loop.Step(0.1);
  EXPECT_EQ(trace, (Trace{"queue", "components", "tasks", "tweens", "late", "render", "end"}));
}

TEST(FrameLoopTest, WorkAddedDuringAFrameWaitsForTheNextOne) {
  FrameLoop loop;
  Trace trace;
  ConnectionBag tickers;
  loop.Post([&] {
    trace.push_back("first");
    // The drain has already swapped the queue into a local vector, so this item lands in the
    // emptied queue and waits for the second Step.
    loop.Post([&] { trace.push_back("posted while draining"); });
  });
  tickers += loop.AddTicker(FramePhase::Components, [&](const FrameTime& time) {
    // frameCount rises when a frame ends, so it is 0 only during the first Step. Without the
    // check, the second frame would subscribe another late ticker.
    if (time.frameCount == 0)
      tickers += loop.AddTicker(FramePhase::Components, [&](const FrameTime&) { trace.push_back("late ticker"); });
  });
  loop.Step(0.1);
  EXPECT_EQ(trace, (Trace{"first"}));
  loop.Step(0.1);
  EXPECT_EQ(trace, (Trace{"first", "posted while draining", "late ticker"}));
}

TEST(FrameLoopTest, PostIsSafeFromOtherThreads) {
  FrameLoop loop;
  int ran = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      // `ran` can be a plain int: the workers only queue the increments, which run on this thread
      // inside Step.
      for (int j = 0; j < 100; ++j) loop.Post([&] { ++ran; });
    });
  // Joining first guarantees that 4 x 100 items are queued before the single Step that must run
  // them.
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(ran, 0) << "posted work only runs on the main thread";
  loop.Step(0.1);
  EXPECT_EQ(ran, 400);
}

TEST(FrameLoopTest, FailingPostedWorkIsLoggedAndTheRestOfTheQueueStillRuns) {
  auto log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scopedLog(log);
  FrameLoop loop;
  Trace trace;
  loop.Post([&] { trace.push_back("first"); });
  loop.Post([] { throw std::runtime_error("bad callback"); });
  // An int is not a std::exception, so this one exercises the catch-all branch and its "unknown
  // exception" message.
  loop.Post([] { throw 7; });
  loop.Post([&] { trace.push_back("last"); });
  EXPECT_NO_THROW(loop.Step(0.1));
  EXPECT_EQ(trace, (Trace{"first", "last"}));
  EXPECT_TRUE(log->Contains("bad callback"));
  EXPECT_TRUE(log->Contains("unknown exception"));
}

TEST(FrameLoopTest, UnreadableDeltasCountAsNoTime) {
  FrameLoop loop;
  loop.Step(0.5);
  for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    loop.Step(bad, bad);
    // Exact comparison works because a bad delta becomes 0, and adding 0 leaves 0.5 untouched.
    EXPECT_EQ(loop.Now(Clock::Scaled), 0.5) << bad;
    EXPECT_EQ(loop.Now(Clock::Realtime), 0.5) << bad;
  }
  // One good step plus three bad ones: a rejected delta adds no time but still counts as a frame.
  EXPECT_EQ(loop.Time().frameCount, 4u);
  EXPECT_THROW(loop.SetTimeScale(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  // Such a step would never end a RunFor.
  EXPECT_THROW(loop.RunFor(1.0, 0.0), std::invalid_argument);
  EXPECT_THROW(loop.RunFor(1.0, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(FrameLoopTest, ClocksAdvanceByTheirOwnDeltaUnderATimeScale) {
  FrameLoop loop;
  loop.SetTimeScale(0.5f);
  std::vector<FrameTime> seen;
  ScopedConnection ticker = loop.AddTicker(FramePhase::Components, [&](const FrameTime& t) { seen.push_back(t); });
  // At scale 0.5 this frame has a scaled delta of 0.2 x 0.5 = 0.1, an unscaled one of 0.2 and a
  // real one of 0.3.
  loop.Step(0.2, 0.3);
  loop.Step(-1.0);  // a backwards clock reading counts as no time
  loop.SetTimeScale(2.0f);
  loop.Step(0.1);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_DOUBLE_EQ(seen[0].deltaTime, 0.1);
  EXPECT_DOUBLE_EQ(seen[0].unscaledDeltaTime, 0.2);
  EXPECT_DOUBLE_EQ(seen[0].realDeltaTime, 0.3);
  EXPECT_EQ(seen[0].frameCount, 0u);
  EXPECT_DOUBLE_EQ(seen[1].deltaTime, 0.0);
  EXPECT_EQ(seen[1].frameCount, 1u);

  const FrameTime& now = loop.Time();
  // The frames add 0.1, 0 and 0.1 x 2 = 0.2 of scaled time. Changing the scale affects later
  // deltas only, not time already summed. Unscaled time is 0.2 + 0 + 0.1, real time 0.3 + 0 + 0.1.
  EXPECT_DOUBLE_EQ(now.Now(Clock::Scaled), 0.1 + 0.2);
  EXPECT_DOUBLE_EQ(now.Now(Clock::Unscaled), 0.3);
  EXPECT_DOUBLE_EQ(now.Now(Clock::Realtime), 0.4);
  EXPECT_DOUBLE_EQ(now.Delta(Clock::Scaled), 0.2);
  EXPECT_EQ(now.frameCount, 3u);
  EXPECT_THROW(loop.SetTimeScale(-1.0f), std::invalid_argument);

  // Counts unscaled time, so the scale of 2 does not shorten it: four steps of 0.25 go from 0.3 to
  // 1.3, and 3 + 4 gives frame 7.
  loop.RunFor(1.0, 0.25);
  EXPECT_NEAR(loop.Now(Clock::Unscaled), 1.3, 1e-9);
  EXPECT_EQ(loop.Time().frameCount, 7u);
}

TEST(FrameLoopTest, StepIsOnlyForTheMainThreadAndNeverNested) {
  FrameLoop loop;
  bool nestedThrew = false;
  ScopedConnection ticker = loop.AddTicker(FramePhase::Components, [&](const FrameTime&) {
    EXPECT_TRUE(loop.InFrame());
    // Caught inside the ticker, since an exception leaving it would escape the outer Step as well.
    try {
      loop.Step(0.1);
    } catch (const std::logic_error&) {
      nestedThrew = true;
    }
  });
  loop.Step(0.1);
  EXPECT_TRUE(nestedThrew);
  EXPECT_FALSE(loop.InFrame());

  bool workerThrew = false;
  std::thread worker([&] {
    // Caught on the worker itself: an exception that leaves a thread's function terminates the
    // program.
    try {
      loop.Step(0.1);
    } catch (const std::logic_error&) {
      workerThrew = true;
    }
  });
  worker.join();
  EXPECT_TRUE(workerThrew);
}

TEST(FrameLoopTest, CurrentIsTheNewestLiveLoopWhateverOrderTheyDieIn) {
  // Optionals let the test end each loop at a chosen moment instead of in reverse order of
  // declaration.
  std::optional<FrameLoop> first(std::in_place), second(std::in_place);
  EXPECT_EQ(FrameLoop::Current(), &*second);
  second.reset();
  EXPECT_EQ(FrameLoop::Current(), &*first);
  // Built after `first`, so it goes to the back of the live list, and erasing `first` leaves it
  // current.
  second.emplace();
  first.reset();  // the older one goes first
  EXPECT_EQ(FrameLoop::Current(), &*second);
  second.reset();
  EXPECT_EQ(FrameLoop::Current(), nullptr);
}

}  // namespace
}  // namespace engine
