/*
 * Runs coroutines against a FrameLoop stepped by hand, so waits end at a frame and time worked out
 * beforehand, with no sleeping. Helper coroutines await the task under test and write what they
 * saw into a shared Stamp or a shared trace of strings, which the test reads after each Step. A
 * wait has to be started before the Step meant to end it. The clock carries on within a test, so
 * later delays count from the time already reached.
 */
#include "engine/async/Awaitables.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// What a coroutine saw when it resumed: unscaled time and the frame it ran in.
struct Stamp {
  // -1 stays until the coroutine resumes, whereas the default frame 0 is also the number of the
  // first frame.
  double unscaled = -1;
  std::uint64_t frame = 0;
  bool canceled = false;
  std::string error;
};

// Absorbs cancellation as well as failure, so the returned task succeeds either way and the
// outcome must be read from the stamp.
Task<> StampAfter(Task<> wait, std::shared_ptr<Stamp> stamp) {
  try {
    // Cancellation is caught first because OperationCanceledException is itself a std::exception;
    // with the handlers swapped it would land in error.
    co_await wait;
  } catch (const OperationCanceledException&) {
    stamp->canceled = true;
  } catch (const std::exception& e) {
    stamp->error = e.what();
  }
  stamp->unscaled = FrameLoop::Current()->Time().unscaledTime;
  stamp->frame = FrameLoop::Current()->Time().frameCount;
}

// The trace entry proves that the inner work ran on after a wait around it had ended.
Task<int> DelayedValue(double seconds, int value, std::shared_ptr<std::vector<std::string>> trace) {
  co_await Delay(seconds);
  trace->push_back("inner done at " + std::to_string(FrameLoop::Current()->Time().time));
  co_return value;
}

Task<> Failing(double seconds, std::string message) {
  co_await Delay(seconds);
  throw std::runtime_error(message);
}

class AwaitablesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scopedLog{log};
  FrameLoop loop;
  std::shared_ptr<Stamp> stamp = std::make_shared<Stamp>();
  std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();

  void StepUntilCompleted(const Task<>& task, double dt, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) loop.Step(dt);
  }
};

// Per frame the clocks gain 0.1 * 0.5 = 0.05 scaled, 0.1 unscaled and 0.2 real time. One second
// therefore takes 20, 10 or 5 frames, which is 2.0, 1.0 or 0.5 on the unscaled clock.
TEST_F(AwaitablesTest, DelaysCountTheirOwnClockUnderATimeScale) {
  struct Case {
    Clock clock;
    double expectedUnscaled;  // when a 1-second delay ends
  };
  // Frames of 0.1 s unscaled and 0.2 s real time, at a time scale of 0.5.
  for (const Case& c : {Case{Clock::Scaled, 2.0}, Case{Clock::Unscaled, 1.0}, Case{Clock::Realtime, 0.5}}) {
    // While it lives this loop is FrameLoop::Current, so Delay and StampAfter use it; the
    // fixture's loop is current again for the NaN check.
    FrameLoop local;
    local.SetTimeScale(0.5f);
    auto seen = std::make_shared<Stamp>();
    auto task = StampAfter(Delay(1.0, c.clock), seen);
    for (int i = 0; i < 40 && !task.IsCompleted(); ++i) local.Step(0.1, 0.2);
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << static_cast<int>(c.clock);
    EXPECT_NEAR(seen->unscaled, c.expectedUnscaled, 1e-9) << static_cast<int>(c.clock);
  }

  // A NaN delay counts as zero: it ends in the next frame instead of never.
  auto nan = StampAfter(Delay(std::numeric_limits<double>::quiet_NaN()), stamp);
  loop.Step(0.1);
  EXPECT_TRUE(nan.IsCompletedSuccessfully());
  EXPECT_EQ(stamp->frame, 0u);
}

TEST_F(AwaitablesTest, FrameWaitsResumeInTheTasksPhaseOfALaterFrame) {
  ScopedConnection components = loop.AddTicker(FramePhase::Components, [this](const FrameTime&) {
    trace->push_back("components");
  });
  ScopedConnection tweens = loop.AddTicker(FramePhase::Tweens, [this](const FrameTime&) {
    trace->push_back("tweens");
  });
  auto marker = [](Task<> wait, std::shared_ptr<std::vector<std::string>> out, std::string name) -> Task<> {
    co_await wait;
    out->push_back(name);
  };
  auto zero = marker(Delay(0), trace, "delay 0");
  auto next = marker(NextFrame(), trace, "next frame");
  EXPECT_TRUE(trace->empty());
  loop.Step(0.1);
  EXPECT_EQ(*trace, (std::vector<std::string>{"components", "delay 0", "next frame", "tweens"}));

  // Started inside a frame, even a zero delay waits for the next one.
  trace->clear();
  std::optional<Task<>> started;
  ScopedConnection starter = loop.AddTicker(FramePhase::Components, [&](const FrameTime&) {
    if (!started) started.emplace(marker(Delay(0), trace, "late delay"));
  });
  loop.Step(0.1);
  EXPECT_EQ(*trace, (std::vector<std::string>{"components", "tweens"}));
  loop.Step(0.1);
  // The trace was cleared two frames ago: indexes 0 and 1 come from the first of them, 2 is the
  // second frame's "components" and 3 the resumed wait, ahead of "tweens".
  EXPECT_EQ(trace->at(3), "late delay");
}

TEST_F(AwaitablesTest, WaitUntilAndWaitWhileTestOncePerFrame) {
  int calls = 0;
  bool ready = false;
  auto until = StampAfter(WaitUntil([&] {
    ++calls;
    return ready;
  }), stamp);
  auto whileStamp = std::make_shared<Stamp>();
  auto whileTask = StampAfter(WaitWhile([&] { return !ready; }), whileStamp);
  EXPECT_EQ(calls, 0) << "first tested in the next frame";
  loop.Step(0.1);
  loop.Step(0.1);
  EXPECT_EQ(calls, 2);
  ready = true;
  loop.Step(0.1);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(until.IsCompleted());
  EXPECT_TRUE(whileTask.IsCompleted());
  EXPECT_EQ(stamp->frame, 2u);
  EXPECT_EQ(whileStamp->frame, 2u);
  loop.Step(0.1);
  EXPECT_EQ(calls, 3) << "no polling after the wait ended";

  auto throwing = WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
  loop.Step(0.1);
  EXPECT_TRUE(throwing.IsFaulted());
  EXPECT_THROW(throwing.Result(), std::runtime_error);
}

TEST_F(AwaitablesTest, ACancelledWaitEndsAtOnceAndCanBeSuppressed) {
  CancellationTokenSource cts;
  auto task = StampAfter(Delay(5.0, Clock::Scaled, cts.Token()), stamp);
  loop.Step(1.0);
  cts.Cancel();
  EXPECT_TRUE(task.IsCompleted()) << "resumed inline by Cancel";
  EXPECT_TRUE(stamp->canceled);
  // No frame has run since the Step to 1.0, so a coroutine resumed inside Cancel still reads that
  // frame's time.
  EXPECT_DOUBLE_EQ(stamp->unscaled, 1.0);

  EXPECT_TRUE(Delay(1.0, Clock::Scaled, cts.Token()).IsCanceled()) << "an already-cancelled token";

  CancellationTokenSource other;
  auto suppressed = SuppressCancellationThrow(NextFrame(other.Token()));
  other.Cancel();
  ASSERT_TRUE(suppressed.IsCompletedSuccessfully());
  EXPECT_TRUE(suppressed.Result());

  auto notCanceled = SuppressCancellationThrow(DelayedValue(0.5, 9, trace));
  loop.Step(0.5);
  ASSERT_TRUE(notCanceled.IsCompletedSuccessfully());
  EXPECT_EQ(notCanceled.Result(), std::make_pair(false, 9));
  auto failed = SuppressCancellationThrow(Failing(0.1, "still thrown"));
  loop.Step(0.1);
  EXPECT_TRUE(failed.IsFaulted()) << "only cancellation is turned into a flag";
}

TEST_F(AwaitablesTest, AWaitCancelledFromAWorkerResumesOnTheMainThreadNextFrame) {
  CancellationTokenSource cts;
  std::thread::id resumedOn;
  // The lambda captures nothing because its closure dies at the end of this statement while the
  // coroutine is still suspended. Parameters are kept in the coroutine frame, so the task and the
  // pointer are passed that way.
  auto waiter = [](Task<> wait, std::thread::id* where) -> Task<bool> {
    auto suppressed = SuppressCancellationThrow(wait);
    const bool canceled = co_await suppressed;
    *where = std::this_thread::get_id();
    co_return canceled;
  }(Delay(10.0, Clock::Scaled, cts.Token()), &resumedOn);
  std::thread worker([cts]() mutable { cts.Cancel(); });
  worker.join();
  EXPECT_FALSE(waiter.IsCompleted());
  loop.Step(0.1);
  ASSERT_TRUE(waiter.IsCompletedSuccessfully());
  EXPECT_TRUE(waiter.Result());
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(AwaitablesTest, TimeoutEndsTheWaitButTheInnerWorkRunsOn) {
  auto inner = DelayedValue(5.0, 1, trace);
  auto bounded = [](Task<int> work, std::shared_ptr<std::vector<std::string>> out) -> Task<> {
    auto limited = Timeout(work, 3.0);
    try {
      co_await limited;
      out->push_back("finished");
    } catch (const TimeoutException&) {
      out->push_back("timed out at " + std::to_string(FrameLoop::Current()->Time().time));
    }
  }(inner, trace);

  // 12 frames of 0.5 reach 6.0 seconds: the timeout falls in the 6th frame at 3.0, the inner delay
  // in the 10th at 5.0.
  for (int i = 0; i < 12; ++i) loop.Step(0.5);
  EXPECT_TRUE(bounded.IsCompletedSuccessfully());
  EXPECT_EQ(*trace, (std::vector<std::string>{"timed out at 3.000000", "inner done at 5.000000"}));
  EXPECT_EQ(inner.Result(), 1);

  // A fast inner task passes its value through, and its timer does not linger.
  auto fast = Timeout(DelayedValue(1.0, 7, trace), 3.0, Clock::Unscaled);
  loop.Step(1.0);
  ASSERT_TRUE(fast.IsCompletedSuccessfully());
  EXPECT_EQ(fast.Result(), 7);
  loop.Step(0.1);
  // Timeout cancels its timer when the inner task ends. Otherwise the 3-second wait, with only 1.1
  // seconds gone, would still be pending here.
  EXPECT_EQ(detail::TaskScheduler::Current().PendingCount(), 0u);
}

TEST_F(AwaitablesTest, ExternalCancellationEndsTheWaitButTheInnerWorkRunsOn) {
  CancellationTokenSource cts;
  auto inner = DelayedValue(5.0, 3, trace);
  auto attached = SuppressCancellationThrow(AttachExternalCancellation(inner, cts.Token()));
  loop.Step(1.0);
  cts.Cancel();
  ASSERT_TRUE(attached.IsCompletedSuccessfully());
  EXPECT_TRUE(attached.Result().first);
  EXPECT_FALSE(inner.IsCompleted());
  loop.RunFor(4.0, 0.5);
  EXPECT_EQ(*trace, (std::vector<std::string>{"inner done at 5.000000"}));

  // Without cancellation the inner outcome passes through.
  CancellationTokenSource unused;
  // A real token is needed: with a "none" token AttachExternalCancellation hands back the task
  // itself and the copying of the outcome would go untested.
  auto passed = AttachExternalCancellation(DelayedValue(1.0, 4, trace), unused.Token());
  loop.Step(1.0);
  EXPECT_EQ(passed.Result(), 4);
}

TEST_F(AwaitablesTest, AFailureAfterTheWaitEndedIsStillLogged) {
  // A TimeoutException is a failure, not a cancellation, so the suppressing wrapper passes it on
  // and this task ends faulted. The cancelled one below becomes a flag and ends successfully.
  auto timedOut = SuppressCancellationThrow(Timeout(Failing(2.0, "late after timeout"), 1.0));
  CancellationTokenSource cts;
  auto detached = SuppressCancellationThrow(AttachExternalCancellation(Failing(2.0, "late after cancel"), cts.Token()));
  cts.Cancel();
  loop.Step(1.0);
  EXPECT_TRUE(timedOut.IsFaulted());
  EXPECT_TRUE(detached.IsCompletedSuccessfully());
  EXPECT_FALSE(log->Contains("late after"));

  // At 2.0 both inner tasks fail. The waits around them have already ended, so CopyOutcome returns
  // before it reads the error, which leaves it unobserved and therefore logged.
  loop.Step(1.0);
  EXPECT_TRUE(log->Contains("late after timeout", LogLevel::Exception));
  EXPECT_TRUE(log->Contains("late after cancel", LogLevel::Exception));
  timedOut.Exception();
}

TEST_F(AwaitablesTest, WhenAllKeepsArgumentOrderAndReportsTheFirstFailure) {
  auto all = WhenAll(std::vector<Task<int>>{DelayedValue(2.0, 1, trace), DelayedValue(1.0, 2, trace),
                                            FromResult(3)});
  // After 1.0 the second and third tasks are done but the first is not. The values become ready in
  // the order 3, 2, 1 and still come out as 1, 2, 3.
  loop.Step(1.0);
  EXPECT_FALSE(all.IsCompleted());
  loop.Step(1.0);
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

  auto empty = WhenAll(std::vector<Task<>>{});
  EXPECT_TRUE(empty.IsCompletedSuccessfully());

  // Waits for every task, then fails with the first failure in argument order.
  TaskCompletionSource<> slow;
  // The messages give the order in time, not in the list: "second" fails at 2.0 but is argument 0,
  // so it beats "first", which failed at 1.0. The slow task holds the join open after both have
  // failed.
  auto failing = WhenAll({Failing(2.0, "second"), Failing(1.0, "first"), slow.Task()});
  loop.RunFor(2.0, 1.0);
  EXPECT_FALSE(failing.IsCompleted());
  slow.TrySetResult();
  ASSERT_TRUE(failing.IsFaulted());
  try {
    failing.Result();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "second");
  }
}

TEST_F(AwaitablesTest, WhenAnyEndsWithTheFirstAndLeavesTheRestRunning) {
  auto any = WhenAny(std::vector<Task<int>>{DelayedValue(2.0, 10, trace), DelayedValue(1.0, 20, trace)});
  loop.Step(1.0);
  ASSERT_TRUE(any.IsCompletedSuccessfully());
  EXPECT_EQ(any.Result(), std::make_pair(std::size_t{1}, 20));
  loop.Step(1.0);
  EXPECT_EQ(trace->size(), 2u) << "the loser still finished";

  TaskCompletionSource<> never;
  auto index = WhenAny({never.Task(), NextFrame()});
  loop.Step(0.1);
  ASSERT_TRUE(index.IsCompletedSuccessfully());
  EXPECT_EQ(index.Result(), 1u);

  // A loser that fails later has nobody to tell, so its failure is logged.
  auto race = WhenAny({NextFrame(), Failing(1.0, "loser failed")});
  loop.RunFor(1.0, 0.5);
  EXPECT_TRUE(race.IsCompletedSuccessfully());
  EXPECT_TRUE(log->Contains("loser failed", LogLevel::Exception));

  EXPECT_THROW((void)WhenAny(std::vector<Task<>>{}), std::invalid_argument);
}

// A plain TEST, because the fixture would create a FrameLoop. Delay copes with a null loop when it
// computes its due time; the throw comes from the scheduler lookup in StartFrameWait.
TEST(AwaitablesWithoutLoopTest, FrameWaitsNeedALoop) {
  EXPECT_THROW((void)Delay(1.0), std::logic_error);
  EXPECT_THROW((void)NextFrame(), std::logic_error);
}

}  // namespace
}  // namespace engine
