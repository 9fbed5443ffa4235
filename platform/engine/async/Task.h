#pragma once
// Tasks: the game's long flows (boot, popups awaited until closed, level finish, ad shows) written
// as C++20 coroutines on the one main-thread frame loop. Include this header only; it brings in
// cancellation and every awaitable.
//
// Rules the flows rely on:
//   - Hot start: calling a coroutine runs it synchronously up to its first real suspension.
//   - Awaiting a finished task continues at once, without a frame yield.
//   - A completion source resumes its waiters inline when completed on the main thread (so a waiter
//     runs before the completer's next statement), and through the main queue from any other thread.
//   - Frame waits (Delay, NextFrame, WaitUntil/WaitWhile, CancelAfter) resume in FramePhase::Tasks
//     of a later frame, never in the frame that started them.
//   - Code after a co_await always runs on the main thread; a coroutine started on another thread
//     (an SDK callback) moves there at its first await of a task or SwitchToMainThread().
//   - A failure nobody observes (no await, no Result) is logged through LogException, never
//     std::terminate. Forget() logs a failure as soon as it happens. Cancellation is not a failure.
//
// Lifetime: a suspended coroutine is owned by what will resume it (the task it awaits, a frame wait
// in the loop's scheduler, the main queue). When that goes away without resuming it (the FrameLoop is
// destroyed with delays pending, the last copy of a completion source is dropped unset) the frame is
// destroyed: its locals' destructors run, the code after the co_await never does, and its own task
// stays pending for good. One cycle cannot be broken: a coroutine that holds the only completion
// source of the task it awaits is never freed. Keep a source with whoever completes it.
//
// House rules for coroutines (g++ 12 miscompiles the alternatives; they also keep frames simple):
//   1. Coroutine parameters are taken by value, never by reference, span or string_view: the
//      caller's objects may be gone by the first resumption. A member coroutine keeps only `this`,
//      so its object must outlive it (or cancel it through a token when destroyed).
//   2. A coroutine lambda has no captures; pass what it needs as (by-value) parameters. The lambda
//      object dies long before the frame resumes.
//   3. No capturing lambda and no conditional (?:) inside a co_await expression. Build the awaitable
//      in a local first (`auto wait = WaitUntil([this] { return ready_; }); co_await wait;`) and use
//      if/else to choose between awaitables.
//   4. No co_await inside a catch handler (C++ forbids it): record the error, await after the block.
//   5. Return Task<T> and either co_await it, keep it, or call Forget(); the type is [[nodiscard]].

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/TaskCore.h"

namespace engine {

// The failure of a task bounded by Timeout().
class TimeoutException : public std::runtime_error {
 public:
  TimeoutException() : std::runtime_error("The operation has timed out.") {}
  using std::runtime_error::runtime_error;
};

template <class T = void>
class Task;

namespace detail {

template <class T>
class TaskPromise;

template <class T>
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise<T>> frame) noexcept;
  void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : core_(std::make_shared<Core<T>>()) {}
  // A frame destroyed before it finished can never complete its task.
  ~TaskPromiseBase() {
    if (core_) core_->Abandon();
  }
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter<T> final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept {
    try {
      throw;
    } catch (const OperationCanceledException&) {
      canceled_ = true;
      error_ = std::current_exception();
    } catch (...) {
      error_ = std::current_exception();
    }
  }

 protected:
  friend struct FinalAwaiter<T>;
  std::shared_ptr<Core<T>> core_;
  std::optional<Stored<T>> value_;
  std::exception_ptr error_;
  bool canceled_ = false;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  template <class U = T>
  void return_value(U&& value) {
    this->value_.emplace(std::forward<U>(value));
  }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  void return_void() { value_.emplace(); }
};

}  // namespace detail

// A value (or nothing, for Task<>) that becomes available later, or a failure, or a cancellation.
// A handle: copies share one outcome, and any number of coroutines may await it (each gets a copy
// of the value, so T must be copyable).
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  // An already completed task (with T{} for a value task).
  Task() : core_(std::make_shared<detail::Core<T>>()) { core_->TrySetResult(); }
  explicit Task(std::shared_ptr<detail::Core<T>> core) noexcept : core_(std::move(core)) {}

  // Finished in any way: succeeded, faulted or cancelled.
  bool IsCompleted() const { return core_->IsCompleted(); }
  bool IsCompletedSuccessfully() const { return core_->Status() == detail::TaskStatus::Succeeded; }
  bool IsFaulted() const { return core_->Status() == detail::TaskStatus::Faulted; }
  bool IsCanceled() const { return core_->Status() == detail::TaskStatus::Canceled; }

  // The value of a succeeded task; rethrows a failure, throws OperationCanceledException when
  // cancelled and std::logic_error while pending.
  decltype(auto) Result() const {
    core_->ThrowIfNotSucceeded();
    if constexpr (!std::is_void_v<T>) return core_->Value();
  }
  // The failure of a faulted task (marks it observed); null otherwise.
  std::exception_ptr Exception() const {
    return IsFaulted() ? core_->Error() : nullptr;
  }

  // Lets the task run on unobserved: a failure is logged when it happens.
  void Forget() const;

  struct Awaiter {
    std::shared_ptr<detail::Core<T>> core;
    bool await_ready() const { return core->IsCompleted() && detail::OnMainThread(); }
    bool await_suspend(std::coroutine_handle<> frame) { return core->Await(frame); }
    T await_resume() const {
      core->ThrowIfNotSucceeded();
      if constexpr (!std::is_void_v<T>) return core->Value();
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{core_}; }

  // Kernel access for combinators.
  const std::shared_ptr<detail::Core<T>>& State() const noexcept { return core_; }

 private:
  std::shared_ptr<detail::Core<T>> core_;
};

namespace detail {
void LogForgottenFailure(CoreBase& core);
}

template <class T>
void Task<T>::Forget() const {
  core_->OnCompleted([core = core_] { detail::LogForgottenFailure(*core); });
}

// The producer side of a Task, for results that arrive by callback (SDKs, popups, input).
// Copies share one task. The first completion wins; later ones return false and change nothing.
// Dropping the last copy while the task is still pending abandons it (see Lifetime above).
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : producer_(std::make_shared<Producer>()) {}

  engine::Task<T> Task() const { return engine::Task<T>(producer_->core); }
  bool IsCompleted() const { return producer_->core->IsCompleted(); }

  bool TrySetResult()
    requires std::is_void_v<T>
  {
    auto core = producer_->core;
    return core->TrySetResult();
  }
  template <class U = T>
    requires(!std::is_void_v<T>)
  bool TrySetResult(U&& value) {
    auto core = producer_->core;
    return core->TrySetResult(std::forward<U>(value));
  }
  bool TrySetException(std::exception_ptr error) {
    auto core = producer_->core;
    return core->TrySetException(std::move(error));
  }
  bool TrySetCanceled() {
    auto core = producer_->core;
    return core->TrySetCanceled();
  }

 private:
  struct Producer {
    std::shared_ptr<detail::Core<T>> core = std::make_shared<detail::Core<T>>();
    Producer() = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { core->Abandon(); }
  };
  std::shared_ptr<Producer> producer_;
};

// Finished tasks, for fakes and early exits.
inline Task<> CompletedTask() { return Task<>(); }
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto core = std::make_shared<detail::Core<std::decay_t<T>>>();
  core->TrySetResult(std::forward<T>(value));
  return Task<std::decay_t<T>>(std::move(core));
}
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  auto core = std::make_shared<detail::Core<T>>();
  core->TrySetException(std::move(error));
  return Task<T>(std::move(core));
}
template <class T = void>
Task<T> FromCanceled() {
  auto core = std::make_shared<detail::Core<T>>();
  core->TrySetCanceled();
  return Task<T>(std::move(core));
}

namespace detail {

template <class T>
Task<T> TaskPromiseBase<T>::get_return_object() noexcept {
  return Task<T>(core_);
}

template <class T>
void FinalAwaiter<T>::await_suspend(std::coroutine_handle<TaskPromise<T>> frame) noexcept {
  auto& promise = frame.promise();
  auto core = std::move(promise.core_);
  auto value = std::move(promise.value_);
  auto error = std::move(promise.error_);
  const bool canceled = promise.canceled_;
  // The frame goes first, so waiters resumed below never see it half-alive.
  frame.destroy();
  if (canceled)
    core->TrySetCanceled(std::move(error));
  else if (error)
    core->TrySetException(std::move(error));
  else
    core->TrySetResult(std::move(*value));
}

}  // namespace detail

}  // namespace engine

#include "engine/async/Awaitables.h"
