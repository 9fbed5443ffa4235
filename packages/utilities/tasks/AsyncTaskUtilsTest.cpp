/*
 * Drives the task and stream helpers by hand, with completion sources, subjects and stepped
 * frames, so each outcome can be checked right after the call that causes it. A fixture registers
 * a recording logger with the shared provider before each test and takes it out afterwards. The
 * SafeExecute tests read its lines to see which failures were reported.
 */
#include "utilities/tasks/AsyncTaskUtils.h"
#include "utilities/tasks/ObservableExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {
namespace {

struct RecordingLogger final : ILogger {
  std::vector<std::string> lines;
  Utilities::LogLevel LogLevel() const override { return LogLevel::All; }
  void Log(Utilities::LogLevel, const LogCategory&, std::string_view message) override {
    lines.emplace_back(message);
  }
  void LogException(const LogCategory&, const std::exception& error) override { lines.emplace_back(error.what()); }
};

// Opens the logging facade for the test so SafeExecute's reports can be seen.
class AsyncTaskUtilsTest : public ::testing::Test {
 protected:
  // The provider and DevLog settings are shared between tests, so whatever is opened here has to
  // be closed again in the destructor, or later tests would log into this fixture's logger.
  AsyncTaskUtilsTest() {
    LogProvider::Shared().Add(logger);
    LogProvider::Shared().SetDispatching(true);
    DevLog::SetLogLevel(LogLevel::All);
  }
  ~AsyncTaskUtilsTest() override {
    LogProvider::Shared().Remove(logger);
    LogProvider::Shared().SetDispatching(false);
    DevLog::SetLogLevel(LogLevel::Off);
  }
  engine::FrameLoop loop;
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

TEST_F(AsyncTaskUtilsTest, TryCancelAndDisposeOnceAndNeverForNull) {
  TryCancelAndDispose(nullptr);
  engine::CancellationTokenSource source;
  int cancellations = 0;
  auto registration = source.Token().Register([&] { ++cancellations; });
  EXPECT_FALSE(IsDisposed(source));
  TryCancelAndDispose(source);
  // The second call finds the source disposed and returns early, so the callback count stays at 1.
  TryCancelAndDispose(source);
  EXPECT_EQ(cancellations, 1);
  EXPECT_TRUE(IsDisposed(source));

  engine::CancellationTokenSource cancelledOnly;
  cancelledOnly.Cancel();
  EXPECT_FALSE(IsDisposed(cancelledOnly));
}

TEST_F(AsyncTaskUtilsTest, UntilTrueStopsAtTheFirstSuccess) {
  std::vector<int> attempts;
  auto attempt = [&](int id, bool result) {
    return [&attempts, id, result] {
      attempts.push_back(id);
      return result;
    };
  };
  // The innermost call runs first: attempt 1 fails, attempt 2 succeeds, and the outer call gets
  // true and skips attempt 3.
  const bool result = UntilTrue(UntilTrue(UntilTrue(false, attempt(1, false)), attempt(2, true)), attempt(3, true));
  EXPECT_TRUE(result);
  EXPECT_EQ(attempts, (std::vector<int>{1, 2}));
  EXPECT_TRUE(UntilTrue(true, [] {
    ADD_FAILURE() << "must not run";
    return false;
  }));
}

TEST_F(AsyncTaskUtilsTest, SafeExecuteWithoutResult) {
  engine::TaskCompletionSource<> pending;
  engine::Task<bool> ok = SafeExecute(pending.Task());
  EXPECT_FALSE(ok.IsCompleted());
  // The wrapper is suspended on the pending task; setting the result resumes it within this call,
  // so it is complete on the next line without any frame step.
  pending.TrySetResult();
  ASSERT_TRUE(ok.IsCompleted());
  EXPECT_TRUE(ok.Result());
  EXPECT_TRUE(logger->lines.empty());

  engine::Task<bool> canceled = SafeExecute(engine::FromCanceled<void>());
  ASSERT_TRUE(canceled.IsCompleted());
  EXPECT_FALSE(canceled.Result());
  ASSERT_EQ(logger->lines.size(), 1u);
  EXPECT_NE(logger->lines[0].find("OperationCanceledException"), std::string::npos) << logger->lines[0];
}

TEST_F(AsyncTaskUtilsTest, SafeExecuteWithResult) {
  EXPECT_EQ(SafeExecute(engine::FromResult(7)).Result(), 7);
  EXPECT_TRUE(logger->lines.empty());

  engine::TaskCompletionSource<int> failing;
  engine::Task<int> failed = SafeExecute(failing.Task());
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("no fill")));
  ASSERT_TRUE(failed.IsCompleted());
  // T{} for int is 0, so only the log line tells this failure from a real 0.
  EXPECT_EQ(failed.Result(), 0);
  EXPECT_EQ(logger->lines, std::vector<std::string>{"std::runtime_error: no fill"});

  // A cancelled task counts as a failure too: the fallback is a null pointer and the log grows
  // from one line to two.
  EXPECT_EQ(SafeExecute(engine::FromCanceled<std::shared_ptr<int>>()).Result(), nullptr);
  EXPECT_EQ(logger->lines.size(), 2u);
}

TEST_F(AsyncTaskUtilsTest, WithPauseDropsValuesWhilePaused) {
  engine::Subject<long long> ticks;
  engine::Subject<bool> pause;
  std::vector<long long> seen;
  bool completed = false;
  engine::ScopedConnection c = WithPause(ticks.AsObservable(), pause.AsObservable())
                                   .Subscribe([&](const long long& v) { seen.push_back(v); }, {},
                                              [&] { completed = true; });
  ticks.OnNext(1);  // pause has not emitted: counts as not paused
  pause.OnNext(true);
  // Arrives while the latest pause value is true, so 2 is lost for good and seen ends as 1, 3.
  ticks.OnNext(2);
  pause.OnNext(false);
  ticks.OnNext(3);
  ticks.OnCompleted();
  EXPECT_EQ(seen, (std::vector<long long>{1, 3}));
  EXPECT_TRUE(completed);
}

struct Counter final : engine::Component {
  int value = 0;
};

TEST_F(AsyncTaskUtilsTest, PropertyWatchCallsOnChangesUntilTheObjectIsFreed) {
  engine::Scene scene;
  scene.Attach(loop);
  engine::Node& node = scene.CreateNode("Counter");
  Counter& counter = node.AddComponent<Counter>();
  std::vector<int> seen;
  engine::ScopedConnection watch = SubscribeToPropertyDistinct(
      loop, counter.GetRef<Counter>(), [](Counter& c) { return c.value; }, [&](int v) { seen.push_back(v); });
  loop.Step(0.1);
  // The value is still 0, so this second frame adds nothing to seen.
  loop.Step(0.1);
  EXPECT_EQ(seen, std::vector<int>{0});
  counter.value = 4;
  loop.Step(0.1);
  loop.Step(0.1);
  EXPECT_EQ(seen, (std::vector<int>{0, 4}));

  scene.Destroy(node);
  // With the node gone the selector has no object to read; the watch adds no value and drops its
  // own connection.
  loop.Step(0.1);
  loop.Step(0.1);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(watch.Connected());
}

}  // namespace
}  // namespace BW::Utilities
