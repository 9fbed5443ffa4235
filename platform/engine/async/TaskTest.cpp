/*
 * Pins down the threading and lifetime rules of the engine's coroutine tasks. Small coroutines
 * record what they do in shared traces and flags, while the tests complete, fail, cancel or
 * abandon the sources they wait on. Completion on the main thread resumes waiters inside the
 * completing call, whereas completion on a worker leaves them until the next FrameLoop::Step. The
 * Probe flags show when a suspended frame is destroyed without being resumed, either because its
 * source was dropped or because its loop ended.
 */
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <atomic>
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

// Sets a flag when destroyed: shows whether a coroutine frame's locals were released.
struct Probe {
  std::shared_ptr<bool> destroyed;
  explicit Probe(std::shared_ptr<bool> flag) : destroyed(std::move(flag)) {}
  Probe(Probe&& other) noexcept = default;
  ~Probe() {
    // A moved-from Probe holds a null pointer, so only the object that finally owns the flag sets
    // it.
    if (destroyed) *destroyed = true;
  }
};

// Both parameters are taken by value and so live in the coroutine frame; a reference could dangle
// once the call has suspended and returned.
Task<int> AwaitSource(Task<int> source, std::shared_ptr<Trace> trace) {
  trace->push_back("before");
  const int value = co_await source;
  trace->push_back("resumed " + std::to_string(value));
  co_return value * 2;
}

Task<> Throwing(std::string message) {
  throw std::runtime_error(message);
  // Never reached, but without a co_ keyword this would be a plain function and the throw would
  // leave the call instead of ending up in the task.
  co_return;
}

Task<> Cancelling() {
  throw OperationCanceledException();
  co_return;
}

Task<> WaitForever(Task<> never, std::shared_ptr<bool> destroyed, std::shared_ptr<bool> resumed) {
  // Lives in the frame across the await, so the flag turns true either when the coroutine finishes
  // or when its suspended frame is destroyed.
  Probe probe(std::move(destroyed));
  co_await never;
  *resumed = true;
}

Task<> DelayThenMark(double seconds, std::shared_ptr<bool> destroyed, std::shared_ptr<bool> resumed) {
  Probe probe(std::move(destroyed));
  co_await Delay(seconds);
  *resumed = true;
}

class TaskTest : public ::testing::Test {
 protected:
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  // Declared before loop, so it is destroyed after it: whatever is logged while the loop tears
  // down still reaches this sink.
  ScopedLogSink scopedLog{log};
  FrameLoop loop;
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(TaskTest, RunsHotAndResumesWaitersInlineBeforeTheCompleterContinues) {
  TaskCompletionSource<int> source;
  auto task = AwaitSource(source.Task(), trace);
  EXPECT_EQ(*trace, (Trace{"before"}));  // ran to its first suspension inside the call
  EXPECT_FALSE(task.IsCompleted());

  // The waiter runs on to its end inside this call: it records "resumed 21" and returns 21 * 2 =
  // 42 before "after set" is pushed.
  EXPECT_TRUE(source.TrySetResult(21));
  trace->push_back("after set");
  EXPECT_EQ(*trace, (Trace{"before", "resumed 21", "after set"}));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), 42);

  // The first completion wins; later ones change nothing and resume nobody again.
  EXPECT_FALSE(source.TrySetResult(5));
  EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_EQ(source.Task().Result(), 21);
  EXPECT_EQ(trace->size(), 3u);
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesWithoutAFrame) {
  auto task = AwaitSource(FromResult(4), trace);
  EXPECT_EQ(*trace, (Trace{"before", "resumed 4"}));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), 8);
  // No Step was called, so the whole coroutine ran inside the AwaitSource call.
  EXPECT_EQ(loop.Time().frameCount, 0u);
}

TEST_F(TaskTest, WaitersResumeInTheOrderTheyStartedWaiting) {
  TaskCompletionSource<int> source;
  auto first = AwaitSource(source.Task(), trace);
  auto second = AwaitSource(source.Task(), trace);
  source.TrySetResult(1);
  EXPECT_EQ(*trace, (Trace{"before", "before", "resumed 1", "resumed 1"}));
  EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
}

TEST_F(TaskTest, CompletionFromAWorkerThreadResumesOnTheMainThreadInTheNextFrame) {
  TaskCompletionSource<int> source;
  std::thread::id resumedOn;
  // The lambda captures nothing on purpose: the closure is a temporary that dies after this
  // statement, while the coroutine resumes later. Arguments are copied into the frame and stay
  // valid.
  auto waiter = [](Task<int> task, std::thread::id* where) -> Task<int> {
    const int value = co_await task;
    *where = std::this_thread::get_id();
    co_return value;
  }(source.Task(), &resumedOn);

  std::thread worker([source]() mutable { source.TrySetResult(7); });
  // Joining first means the result is already set when the next check runs, so a pending waiter
  // shows that the resumption was queued, not that the worker was late.
  worker.join();
  EXPECT_FALSE(waiter.IsCompleted()) << "must not resume on the worker";

  loop.Step(0.1);
  ASSERT_TRUE(waiter.IsCompletedSuccessfully());
  EXPECT_EQ(waiter.Result(), 7);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

Task<int> RecordWhereItResumes(Task<int> task, std::vector<std::thread::id>* where) {
  const int value = co_await task;
  where->push_back(std::this_thread::get_id());
  co_return value;
}

// The worker completes while the main thread is still starting the awaits, so each one meets
// either a pending or an already finished task; both must end on the main thread, once.
TEST_F(TaskTest, CompletionsRacingTheirAwaitsResumeOnceEachOnTheMainThread) {
  constexpr int kRounds = 200;
  std::vector<TaskCompletionSource<int>> sources(kRounds);
  // Sized up front and never resized, because each coroutine keeps a pointer to its own element
  // until it resumes.
  std::vector<std::vector<std::thread::id>> resumedOn(kRounds);
  // Holds the worker back until the main thread is about to start awaiting, so that the two loops
  // overlap.
  std::atomic<bool> go{false};
  std::thread worker([&sources, &go] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) sources[static_cast<std::size_t>(i)].TrySetResult(i);
  });
  std::vector<Task<int>> waiters;
  go.store(true);
  for (std::size_t i = 0; i < sources.size(); ++i)
    waiters.push_back(RecordWhereItResumes(sources[i].Task(), &resumedOn[i]));
  worker.join();
  // One step is enough for every resumption the worker queued; awaits that found a finished task
  // have already run through.
  loop.Step(0.1);

  for (std::size_t i = 0; i < waiters.size(); ++i) {
    ASSERT_TRUE(waiters[i].IsCompletedSuccessfully()) << i;
    EXPECT_EQ(waiters[i].Result(), static_cast<int>(i));
    // Comparing with a one-element vector checks the thread and the count together: a second
    // resumption would add another id.
    EXPECT_EQ(resumedOn[i], std::vector<std::thread::id>{std::this_thread::get_id()}) << i;
  }
}

TEST_F(TaskTest, SwitchToMainThreadHopsFromAWorkerAndIsFreeOnTheMainThread) {
  std::vector<std::thread::id> seen;
  auto hop = [](std::vector<std::thread::id>* out) -> Task<> {
    out->push_back(std::this_thread::get_id());
    co_await SwitchToMainThread();
    out->push_back(std::this_thread::get_id());
  };
  auto onMain = hop(&seen);
  // Already on the main thread, so the switch does not suspend and both ids are recorded within
  // the call.
  EXPECT_TRUE(onMain.IsCompleted());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::this_thread::get_id());

  seen.clear();
  // Optional, so the worker can construct the task in place while the main thread keeps it after
  // the join.
  std::optional<Task<>> fromWorker;
  std::thread worker([&] { fromWorker.emplace(hop(&seen)); });
  worker.join();
  // Only the id from before the switch is there; the second push waits for Step. The join also
  // makes reading seen from this thread free of a data race.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], std::this_thread::get_id());
  loop.Step(0.1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::this_thread::get_id());
  EXPECT_TRUE(fromWorker->IsCompletedSuccessfully());
}

TEST_F(TaskTest, FailureAndCancellationAreDistinctOutcomesThatTravelThroughAwaits) {
  {
    // The inner block ends this task's life before the log is checked, since an unobserved failure
    // is reported when the task's state goes.
    auto faulted = Throwing("boom");
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_FALSE(faulted.IsCanceled());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
  }
  EXPECT_FALSE(log->Contains("boom")) << "an observed failure is not reported again";

  auto canceled = Cancelling();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_FALSE(canceled.IsFaulted());
  EXPECT_THROW(canceled.Result(), OperationCanceledException);

  TaskCompletionSource<int> pending;
  // Reading a result too early throws instead of blocking, so the other tests assert completion
  // before they call Result.
  EXPECT_THROW(pending.Task().Result(), std::logic_error);

  TaskCompletionSource<int> failing, cancelling;
  auto rethrown = AwaitSource(failing.Task(), trace);
  auto passedOn = AwaitSource(cancelling.Task(), trace);
  // The waiter ends with the same exception type, std::out_of_range, so an await passes the
  // original exception on.
  failing.TrySetException(std::make_exception_ptr(std::out_of_range("x")));
  cancelling.TrySetCanceled();
  EXPECT_TRUE(rethrown.IsFaulted());
  EXPECT_THROW(rethrown.Result(), std::out_of_range);
  EXPECT_TRUE(passedOn.IsCanceled()) << "a waiter of a cancelled task ends cancelled, not faulted";
  EXPECT_EQ(*trace, (Trace{"before", "before"})) << "neither resumed past its await";
}

TEST_F(TaskTest, UnobservedAndForgottenFailuresAreLoggedNotFatal) {
  (void)Throwing("nobody awaited me");  // dropped at once: logged when its state goes
  EXPECT_TRUE(log->Contains("nobody awaited me", LogLevel::Exception));

  TaskCompletionSource<> source;
  auto flow = [](Task<> gate) -> Task<> {
    co_await gate;
    throw std::runtime_error("flow step failed");
  };
  // The returned handle is gone after this line; the suspended flow goes on waiting for the gate.
  flow(source.Task()).Forget();
  EXPECT_FALSE(log->Contains("flow step failed"));
  source.TrySetResult();
  // TrySetResult resumes the flow inline, so its exception has been thrown and logged by the time
  // that call returns.
  EXPECT_TRUE(log->Contains("flow step failed", LogLevel::Exception));

  // Removes the two failures logged above, so the empty check covers the cancellation alone.
  log->Clear();
  Cancelling().Forget();
  EXPECT_TRUE(log->Entries().empty()) << "cancellation is not a failure";
}

TEST_F(TaskTest, DroppingTheLastSourceDestroysItsWaitersWithoutResumingThem) {
  auto destroyed = std::make_shared<bool>(false);
  auto resumed = std::make_shared<bool>(false);
  std::optional<TaskCompletionSource<>> source(std::in_place);
  auto task = WaitForever(source->Task(), destroyed, resumed);
  EXPECT_FALSE(*destroyed);
  // The frame and the test still hold Task handles to this source, yet neither keeps the wait
  // alive: only a source can complete it.
  source.reset();
  EXPECT_TRUE(*destroyed);
  EXPECT_FALSE(*resumed);
  EXPECT_FALSE(task.IsCompleted());

  // A late waiter on an abandoned task is released the same way.
  auto lateDestroyed = std::make_shared<bool>(false);
  auto late = WaitForever(task, lateDestroyed, resumed);
  // The new frame has started, suspended and been destroyed by the time WaitForever returns.
  EXPECT_TRUE(*lateDestroyed);
  EXPECT_FALSE(*resumed);
}

TEST(TaskLifetimeTest, DestroyingTheLoopDestroysFramesWaitingOnIt) {
  auto destroyed = std::make_shared<bool>(false);
  auto resumed = std::make_shared<bool>(false);
  auto chainDestroyed = std::make_shared<bool>(false);
  // Declared outside the block so the handles outlive the loop and can be queried after it is
  // gone.
  std::optional<Task<>> inner, outer;
  {
    FrameLoop loop;
    inner.emplace(DelayThenMark(5.0, destroyed, resumed));
    outer.emplace(WaitForever(*inner, chainDestroyed, resumed));
    // Only 1 s of the 5 s delay has passed, so the inner frame is still suspended when the loop is
    // destroyed.
    loop.Step(1.0);
    EXPECT_FALSE(*destroyed);
  }
  EXPECT_TRUE(*destroyed);
  EXPECT_TRUE(*chainDestroyed) << "a frame awaiting a dead frame is released too";
  EXPECT_FALSE(*resumed);
  EXPECT_FALSE(inner->IsCompleted());
  EXPECT_FALSE(outer->IsCompleted());
}

TEST(TaskLifetimeTest, DestroyingTheLoopDropsResumptionsStillQueued) {
  auto destroyed = std::make_shared<bool>(false);
  auto resumed = std::make_shared<bool>(false);
  std::optional<Task<>> task;
  {
    FrameLoop loop;
    TaskCompletionSource<> source;
    task.emplace(WaitForever(source.Task(), destroyed, resumed));
    std::thread worker([source]() mutable { source.TrySetResult(); });
    // The source is complete, but no Step follows: the resumption is still queued when the loop
    // goes at the end of the block.
    worker.join();
  }
  EXPECT_TRUE(*destroyed);
  EXPECT_FALSE(*resumed);
}

}  // namespace
}  // namespace engine
