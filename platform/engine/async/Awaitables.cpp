#include "engine/async/Awaitables.h"

#include <cmath>

#include "engine/async/TaskScheduler.h"

namespace engine {

namespace {

using detail::TaskScheduler;

// A frame wait: `ready` is polled once per frame from the next frame on, and the wait ends when it
// returns true. The entry owns the completion source, so the loop's death abandons the wait.
Task<> StartFrameWait(std::function<bool(const FrameTime&)> ready, const CancellationToken& token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  auto& scheduler = TaskScheduler::Current();
  TaskCompletionSource<> source;
  auto task = source.Task();
  auto entry = std::make_shared<TaskScheduler::Entry>();
  entry->poll = [source, ready = std::move(ready)](const FrameTime& time) mutable {
    try {
      if (!ready(time)) return false;
      source.TrySetResult();
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
    return true;
  };
  entry->cancel = [source]() mutable { source.TrySetCanceled(); };
  TaskScheduler::BindCancellation(entry, token);
  scheduler.Add(std::move(entry));
  return task;
}

}  // namespace

Task<> Delay(double seconds, Clock clock, CancellationToken token) {
  // A NaN (a bad remote value, 0/0) would never be reached and would stall its flow for good.
  if (std::isnan(seconds)) seconds = 0;
  FrameLoop* loop = FrameLoop::Current();
  const double due = (loop ? loop->Now(clock) : 0.0) + seconds;
  return StartFrameWait(
      [clock, due](const FrameTime& time) { return detail::HasReached(time, clock, due); }, token);
}

Task<> NextFrame(CancellationToken token) {
  return StartFrameWait([](const FrameTime&) { return true; }, token);
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  return StartFrameWait([predicate = std::move(predicate)](const FrameTime&) { return predicate(); }, token);
}

Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
  return StartFrameWait([predicate = std::move(predicate)](const FrameTime&) { return !predicate(); }, token);
}

void SwitchToMainThreadAwaiter::await_suspend(std::coroutine_handle<> frame) const {
  detail::ContinuationList hop;
  hop.emplace_back(frame);
  detail::RunOnMain(std::move(hop));
}

Task<> WhenAll(std::vector<Task<>> tasks) { return detail::JoinAll(std::move(tasks)); }

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) { return detail::RaceAny(std::move(tasks)); }

}  // namespace engine
