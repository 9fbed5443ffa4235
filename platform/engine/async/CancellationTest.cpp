/*
 * Checks cancellation sources, tokens, registrations and timers by what their callbacks visibly
 * do. Callbacks append a name to a list on the fixture, which shows which ran, how often and in
 * what order, while a capturing log sink keeps what a throwing callback left behind. The timer
 * test steps a FrameLoop by hand, so its clocks move by the amounts passed in.
 */
#include "engine/async/Cancellation.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class CancellationTest : public ::testing::Test {
 protected:
  // Declared before scopedLog because members are initialised in declaration order and scopedLog
  // is built from this pointer.
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scopedLog{log};
  std::vector<std::string> calls;

  // The name is captured by value since the parameter is gone by the time the callback runs;
  // capturing this means the callback must not outlive the fixture.
  std::function<void()> Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
};

TEST_F(CancellationTest, CallbacksRunOnceNewestFirstAndAFailingOneDoesNotStopTheRest) {
  CancellationTokenSource cts;
  auto token = cts.Token();
  auto outer = token.Register(Record("outer"));
  auto failing = token.Register([] { throw std::runtime_error("callback broke"); });
  auto removed = token.Register(Record("removed"));
  auto inner = token.Register(Record("inner"));
  removed.Dispose();
  EXPECT_FALSE(token.IsCancellationRequested());

  cts.Cancel();
  // Registration order was outer, failing, removed, inner. Newest first gives inner, then the
  // throw, then outer, so seeing outer proves the exception did not end the walk.
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_TRUE(log->Contains("callback broke", LogLevel::Exception));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

  cts.Cancel();
  EXPECT_EQ(calls.size(), 2u);

  // Registering on a cancelled token runs the callback at once.
  auto late = token.Register(Record("late"));
  EXPECT_EQ(calls.back(), "late");
}

TEST_F(CancellationTest, DestroyingARegistrationUnregisters) {
  CancellationTokenSource cts;
  { auto scoped = cts.Token().Register(Record("scoped")); }
  auto moved = cts.Token().Register(Record("moved"));
  // The registration changes hands here, so the callback stays registered through holder and still
  // runs once.
  CancellationRegistration holder = std::move(moved);
  cts.Cancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"moved"}));
}

TEST_F(CancellationTest, DisposeIsSeparateFromCancel) {
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  EXPECT_TRUE(cancelled.IsCancellationRequested());
  EXPECT_FALSE(cancelled.IsDisposed());

  CancellationTokenSource disposed;
  auto registration = disposed.Token().Register(Record("never"));
  disposed.Dispose();
  disposed.Dispose();
  EXPECT_TRUE(disposed.IsDisposed());
  disposed.Cancel();
  EXPECT_FALSE(disposed.IsCancellationRequested()) << "a disposed source cannot be cancelled";
  EXPECT_TRUE(calls.empty());

  // Copies are one source.
  CancellationTokenSource original;
  CancellationTokenSource copy = original;
  copy.Cancel();
  EXPECT_TRUE(original.IsCancellationRequested());

  CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  auto nothing = none.Register(Record("none"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(CancellationTest, LinkedSourcesFollowTheirParentsOnly) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinked(a.Token(), b.Token());
  auto registration = linked.Token().Register(Record("linked"));
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_EQ(calls, (std::vector<std::string>{"linked"}));
  EXPECT_FALSE(a.IsCancellationRequested());

  CancellationTokenSource parent;
  auto child = CancellationTokenSource::CreateLinked(parent.Token());
  child.Cancel();
  EXPECT_FALSE(parent.IsCancellationRequested()) << "cancellation never flows up";

  // b was cancelled above, so this source is already cancelled when it is created.
  auto already = CancellationTokenSource::CreateLinked(a.Token(), b.Token());
  EXPECT_TRUE(already.IsCancellationRequested()) << "linked to a cancelled token";

  // A disposed linked source stops following.
  CancellationTokenSource p2;
  auto detached = CancellationTokenSource::CreateLinked(p2.Token());
  detached.Dispose();
  p2.Cancel();
  EXPECT_FALSE(detached.IsCancellationRequested());
}

TEST_F(CancellationTest, CancelAfterCountsTheChosenClockInTheTasksPhase) {
  FrameLoop loop;
  // At half speed a 0.1 s step adds 0.05 s to the scaled clock, the one CancelAfter counts when
  // none is named.
  loop.SetTimeScale(0.5f);
  CancellationTokenSource scaled, unscaled, replaced, disposed;
  scaled.CancelAfter(1.0);
  unscaled.CancelAfter(1.0, Clock::Unscaled);
  replaced.CancelAfter(0.5, Clock::Unscaled);
  replaced.CancelAfter(1.5, Clock::Unscaled);  // the newer timer replaces the older one
  disposed.CancelAfter(0.5, Clock::Unscaled);
  disposed.Dispose();

  bool seenInComponents = false;
  // Components runs before Tasks, so on the frame that cancels, this probe still reads false.
  ScopedConnection probe = loop.AddTicker(FramePhase::Components, [&](const FrameTime&) {
    seenInComponents = unscaled.IsCancellationRequested();
  });
  // Ten steps reach 1.0 s unscaled but only 0.5 s scaled. The replaced and disposed 0.5 s timers
  // would have fired by now.
  for (int i = 0; i < 10; ++i) loop.Step(0.1);
  EXPECT_TRUE(unscaled.IsCancellationRequested());
  EXPECT_FALSE(seenInComponents) << "cancelled in Tasks, after the components of its frame";
  EXPECT_FALSE(scaled.IsCancellationRequested());
  EXPECT_FALSE(replaced.IsCancellationRequested());
  EXPECT_FALSE(disposed.IsCancellationRequested());
  // Fifteen steps in all: 1.5 s unscaled fires the replacement timer, while the scaled clock
  // stands at 0.75 s.
  for (int i = 0; i < 5; ++i) loop.Step(0.1);
  EXPECT_TRUE(replaced.IsCancellationRequested());
  EXPECT_FALSE(scaled.IsCancellationRequested());
  for (int i = 0; i < 5; ++i) loop.Step(0.1);
  EXPECT_TRUE(scaled.IsCancellationRequested()) << "1 s of game time at half speed";

  CancellationTokenSource now, notANumber;
  // Zero and NaN delays cancel inside the call, with no step of the loop needed.
  now.CancelAfter(0);
  notANumber.CancelAfter(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(now.IsCancellationRequested());
  EXPECT_TRUE(notANumber.IsCancellationRequested());
}

}  // namespace
}  // namespace engine
