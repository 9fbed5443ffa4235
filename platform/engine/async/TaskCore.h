#pragma once
// The shared state behind a Task: its outcome and the waiters to resume. Kernel internals; game code
// uses Task, TaskCompletionSource and the awaitables in Task.h.
//
// Threading: completing is safe from any thread. Waiters always run on the main thread: inline when
// the completion happens there, through the main queue (FrameLoop::Post) otherwise. Without a live
// FrameLoop every thread counts as the main thread.
//
// Ownership: a suspended coroutine frame is owned by the Continuation that will resume it. A core
// that can no longer be completed (its producer, a coroutine or a completion source, is gone) is
// abandoned: its waiting frames are destroyed, never resumed, so their locals are released.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

enum class TaskStatus : unsigned char { Pending, Succeeded, Faulted, Canceled };

// The value slot of Task<void>.
struct Unit {};
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

// True on the live loop's main thread, and on every thread when no loop exists.
bool OnMainThread();
// "Type: what()" of a stored exception, for log lines.
std::string DescribeException(const std::exception_ptr& error);

// A suspended frame to resume, or a callback to call, exactly once. Move-only; destroying one that
// never ran destroys its frame.
class Continuation {
 public:
  explicit Continuation(std::coroutine_handle<> frame) noexcept : frame_(frame) {}
  explicit Continuation(std::function<void()> callback) : callback_(std::move(callback)) {}
  Continuation(Continuation&& other) noexcept
      : frame_(std::exchange(other.frame_, {})), callback_(std::move(other.callback_)) {}
  Continuation& operator=(Continuation&& other) noexcept;
  Continuation(const Continuation&) = delete;
  Continuation& operator=(const Continuation&) = delete;
  ~Continuation();

  // Resumes the frame or calls the callback (an exception from a callback is logged).
  void Run();

 private:
  std::coroutine_handle<> frame_;
  std::function<void()> callback_;
};

using ContinuationList = std::vector<Continuation>;

// Runs the list on the main thread: now when already there, else posted to the main queue.
void RunOnMain(ContinuationList list);
// Destroys the list on the main thread (frames must be destroyed where they run).
void DiscardOnMain(ContinuationList list);

class CoreBase {
 public:
  CoreBase() = default;
  CoreBase(const CoreBase&) = delete;
  CoreBase& operator=(const CoreBase&) = delete;
  // Logs a failure that nobody observed.
  virtual ~CoreBase();

  TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsAbandoned() const;

  // Suspends `frame` until completion. False when already completed and on the main thread: the
  // caller continues at once.
  bool Await(std::coroutine_handle<> frame);
  // Calls `callback` on the main thread once completed (inline when already completed there).
  void OnCompleted(std::function<void()> callback);

  bool TrySetException(std::exception_ptr error);
  // `reason` may be null: awaiting then throws a plain OperationCanceledException.
  bool TrySetCanceled(std::exception_ptr reason = nullptr);
  // Nobody can complete this core any more: destroys its waiters. No-op once completed.
  void Abandon();

  // The failure (or cancellation reason) and marks it observed; null while pending or succeeded.
  std::exception_ptr Error();
  // Throws the failure or OperationCanceledException, std::logic_error while pending.
  void ThrowIfNotSucceeded();

 protected:
  template <class Store>
  bool Finish(TaskStatus status, Store&& store) {
    ContinuationList waiters;
    {
      std::lock_guard lock(mutex_);
      if (Status() != TaskStatus::Pending || abandoned_) return false;
      store();
      waiters.swap(waiters_);
      status_.store(status, std::memory_order_release);
    }
    // `this` may be gone once the first waiter runs; only the local list is used from here on.
    RunOnMain(std::move(waiters));
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::atomic<TaskStatus> status_{TaskStatus::Pending};
  std::atomic<bool> observed_{false};
  bool abandoned_ = false;
  std::exception_ptr error_;
  ContinuationList waiters_;
};

template <class T>
class Core final : public CoreBase {
 public:
  template <class... Args>
  bool TrySetResult(Args&&... args) {
    return Finish(TaskStatus::Succeeded, [&] { value_.emplace(std::forward<Args>(args)...); });
  }
  // Only after Status() == Succeeded; the value never changes after that.
  const Stored<T>& Value() const { return *value_; }

 private:
  std::optional<Stored<T>> value_;
};

}  // namespace engine::detail
