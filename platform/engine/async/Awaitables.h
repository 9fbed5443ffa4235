#pragma once
// Awaitables and combinators over Task. Included by Task.h; include that instead.
//
// Frame waits need a live FrameLoop and must be started on its main thread (std::logic_error
// otherwise). They resume in FramePhase::Tasks of a later frame. A wait given a token ends
// cancelled, at once, when the token fires; awaiting it then throws OperationCanceledException
// (wrap it in SuppressCancellationThrow to get a flag instead).

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

// Ends once `seconds` have passed on `clock`, measured from the clock's reading now (inside a frame:
// that frame's time). Never ends in the frame that started it, even for zero seconds. NaN counts
// as zero.
Task<> Delay(double seconds, Clock clock = Clock::Scaled, CancellationToken token = {});
// Ends in the Tasks phase of the next frame.
Task<> NextFrame(CancellationToken token = {});
// Tests `predicate` once per frame in the Tasks phase, from the next frame on, and ends when it is
// true (WaitUntil) or false (WaitWhile). A predicate that throws faults the wait.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

// Continues at once on the main thread; from any other thread, in the next drain of the main queue.
struct SwitchToMainThreadAwaiter {
  bool await_ready() const { return detail::OnMainThread(); }
  void await_suspend(std::coroutine_handle<> frame) const;
  void await_resume() const noexcept {}
};
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

namespace detail {

// Completes `target` with the outcome of the finished `source`. When the target has already ended
// (a timeout or an external cancellation came first) a failure of the source is left unobserved, so
// it is still logged rather than lost with nobody waiting for it.
template <class T>
void CopyOutcome(Core<T>& source, TaskCompletionSource<T>& target) {
  if (target.IsCompleted()) return;
  switch (source.Status()) {
    case TaskStatus::Succeeded:
      if constexpr (std::is_void_v<T>)
        target.TrySetResult();
      else
        target.TrySetResult(source.Value());
      break;
    case TaskStatus::Faulted: target.TrySetException(source.Error()); break;
    case TaskStatus::Canceled: target.TrySetCanceled(); break;
    case TaskStatus::Pending: break;
  }
}

// WhenAll for values and for Task<>: the first failure in argument order wins over cancellation,
// which wins over success. Later failures stay unobserved, so they are logged too.
template <class T>
auto JoinAll(std::vector<Task<T>> tasks) {
  using Out = std::conditional_t<std::is_void_v<T>, void, std::vector<Stored<T>>>;
  struct Join {
    TaskCompletionSource<Out> target;
    std::vector<Task<T>> tasks;
    std::size_t remaining = 0;
    void Finish() {
      for (const auto& task : tasks)
        if (task.IsFaulted()) {
          target.TrySetException(task.Exception());
          return;
        }
      for (const auto& task : tasks)
        if (task.IsCanceled()) {
          target.TrySetCanceled();
          return;
        }
      if constexpr (std::is_void_v<T>) {
        target.TrySetResult();
      } else {
        Out values;
        values.reserve(tasks.size());
        for (const auto& task : tasks) values.push_back(task.Result());
        target.TrySetResult(std::move(values));
      }
    }
  };
  auto join = std::make_shared<Join>();
  join->tasks = std::move(tasks);
  join->remaining = join->tasks.size();
  auto result = join->target.Task();
  if (join->remaining == 0) join->Finish();
  for (const auto& task : join->tasks)
    task.State()->OnCompleted([join] {
      if (--join->remaining == 0) join->Finish();
    });
  return result;
}

// WhenAny for values ({index, value}) and for Task<> (the index).
template <class T>
auto RaceAny(std::vector<Task<T>> tasks) {
  using Out = std::conditional_t<std::is_void_v<T>, std::size_t, std::pair<std::size_t, Stored<T>>>;
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  TaskCompletionSource<Out> target;
  auto result = target.Task();
  for (std::size_t i = 0; i < tasks.size(); ++i)
    tasks[i].State()->OnCompleted([target, core = tasks[i].State(), i]() mutable {
      if (target.IsCompleted()) return;
      if (core->Status() == TaskStatus::Faulted) {
        target.TrySetException(core->Error());
      } else if (core->Status() == TaskStatus::Canceled) {
        target.TrySetCanceled();
      } else if constexpr (std::is_void_v<T>) {
        target.TrySetResult(i);
      } else {
        target.TrySetResult(Out(i, core->Value()));
      }
    });
  return result;
}

}  // namespace detail

// Ends when every task has ended, with their values in argument order. An empty list ends at once.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  return detail::JoinAll(std::move(tasks));
}
Task<> WhenAll(std::vector<Task<>> tasks);

// Ends with the first task to end: its index and value, or its failure or cancellation. The other
// tasks run on. Throws std::invalid_argument for an empty list.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::pair<std::size_t, T>> WhenAny(std::vector<Task<T>> tasks) {
  return detail::RaceAny(std::move(tasks));
}
// The index of the first Task<> to end.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

// Ends with `task`'s outcome, or faults with TimeoutException once `seconds` pass on `clock`
// first. The inner task is not stopped: it runs on and its continuations still execute; a failure
// it ends with after the timeout is logged as unobserved.
template <class T>
Task<T> Timeout(Task<T> task, double seconds, Clock clock = Clock::Scaled) {
  if (task.IsCompleted()) return task;
  struct Race {
    TaskCompletionSource<T> target;
    CancellationTokenSource timer;
  };
  auto race = std::make_shared<Race>();
  auto result = race->target.Task();
  auto limit = Delay(seconds, clock, race->timer.Token());
  task.State()->OnCompleted([race, core = task.State()] {
    detail::CopyOutcome(*core, race->target);
    race->timer.Cancel();
  });
  limit.State()->OnCompleted([race, core = limit.State()] {
    if (core->Status() == detail::TaskStatus::Succeeded)
      race->target.TrySetException(std::make_exception_ptr(TimeoutException()));
  });
  return result;
}

// Ends with `task`'s outcome, or cancelled as soon as `token` fires. Cancelling ends only the wait:
// the inner task runs on and its continuations still execute; a later failure of it is logged as
// unobserved.
template <class T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token) {
  if (task.IsCompleted() || !token.CanBeCanceled()) return task;
  if (token.IsCancellationRequested()) return FromCanceled<T>();
  struct Attach {
    TaskCompletionSource<T> target;
    CancellationRegistration registration;
  };
  auto attach = std::make_shared<Attach>();
  auto result = attach->target.Task();
  // Weak: a long-lived token must not keep the waiter alive once the inner task is gone.
  attach->registration = token.Register([weak = std::weak_ptr<Attach>(attach)] {
    if (auto live = weak.lock()) live->target.TrySetCanceled();
  });
  task.State()->OnCompleted([attach, core = task.State()] {
    detail::CopyOutcome(*core, attach->target);
    attach->registration.Dispose();
  });
  return result;
}

// Turns cancellation into a flag: Task<> gives true when cancelled; Task<T> gives {cancelled,
// value} with T{} when cancelled. Failures still throw.
template <class T>
auto SuppressCancellationThrow(Task<T> task) {
  using Out = std::conditional_t<std::is_void_v<T>, bool, std::pair<bool, detail::Stored<T>>>;
  TaskCompletionSource<Out> target;
  auto result = target.Task();
  task.State()->OnCompleted([target, core = task.State()]() mutable {
    const auto status = core->Status();
    if (status == detail::TaskStatus::Faulted) {
      target.TrySetException(core->Error());
    } else if constexpr (std::is_void_v<T>) {
      target.TrySetResult(status == detail::TaskStatus::Canceled);
    } else if (status == detail::TaskStatus::Canceled) {
      target.TrySetResult(Out(true, T{}));
    } else {
      target.TrySetResult(Out(false, core->Value()));
    }
  });
  return result;
}

}  // namespace engine
