/*
 * Takes a task core from pending to an outcome, or to abandonment, and runs or destroys what was
 * waiting on it. Waiters queue under the core's mutex while it is pending; finishing or abandoning
 * swaps the list out under that lock and deals with it after release, so a resumed coroutine can
 * call back into the core without deadlock. Off the main thread, the list is posted to the
 * FrameLoop instead.
 */
#include "engine/async/TaskCore.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "engine/async/Cancellation.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine::detail {

bool OnMainThread() {
  FrameLoop* loop = FrameLoop::Current();
  return loop == nullptr || loop->IsMainThread();
}

namespace {
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence free as the deleter; if it fails, the raw type
  // name is used.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}
}  // namespace

std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

Continuation& Continuation::operator=(Continuation&& other) noexcept {
  if (this != &other) {
    // A frame still held here has not been resumed, so overwriting its handle without destroying
    // it would leak it.
    if (frame_) frame_.destroy();
    frame_ = std::exchange(other.frame_, {});
    callback_ = std::move(other.callback_);
  }
  return *this;
}

Continuation::~Continuation() {
  if (frame_) frame_.destroy();
}

void Continuation::Run() {
  // The handle is cleared before resuming because the frame may run to its end and destroy itself,
  // and the destructor would then destroy it a second time.
  if (auto frame = std::exchange(frame_, {})) {
    frame.resume();
    return;
  }
  auto callback = std::move(callback_);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly to make a
  // second Run do nothing.
  callback_ = nullptr;
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    LogException("Task continuation failed: " + DescribeException(std::current_exception()));
  }
}

void RunOnMain(ContinuationList list) {
  if (list.empty()) return;
  if (OnMainThread()) {
    for (auto& continuation : list) continuation.Run();
    return;
  }
  // std::function must be copyable, so the move-only list travels in a shared_ptr. If the loop dies
  // before the drain, the list is destroyed with its queue and so are the frames in it.
  auto shared = std::make_shared<ContinuationList>(std::move(list));
  FrameLoop::Current()->Post([shared] {
    for (auto& continuation : *shared) continuation.Run();
  });
}

void DiscardOnMain(ContinuationList list) {
  if (list.empty() || OnMainThread()) return;
  auto shared = std::make_shared<ContinuationList>(std::move(list));
  FrameLoop::Current()->Post([shared] {});
}

CoreBase::~CoreBase() {
  // Cancellation is not logged, nor is a failure already handed out by Error() or thrown by
  // ThrowIfNotSucceeded().
  if (Status() == TaskStatus::Faulted && !observed_.load())
    LogException("Unobserved task failure: " + DescribeException(error_));
}

bool CoreBase::IsAbandoned() const {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

bool CoreBase::Await(std::coroutine_handle<> frame) {
  bool abandoned = false;
  {
    // The status check and the enqueue share the lock Finish takes, so a completion cannot slip
    // between them and leave the frame waiting for good.
    std::lock_guard lock(mutex_);
    abandoned = abandoned_;
    if (!abandoned && Status() == TaskStatus::Pending) {
      waiters_.emplace_back(frame);
      return true;
    }
  }
  if (!abandoned && OnMainThread()) return false;
  ContinuationList list;
  list.emplace_back(frame);
  // An abandoned core never resumes anyone, so the frame is destroyed right here (a frame may be
  // destroyed from inside its own await_suspend); a finished one seen off the main thread hops there.
  if (abandoned)
    DiscardOnMain(std::move(list));
  else
    RunOnMain(std::move(list));
  // The list has taken over the frame and may already have destroyed it, so the caller must not
  // continue it.
  return true;
}

void CoreBase::OnCompleted(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    if (abandoned_) return;
    if (Status() == TaskStatus::Pending) {
      waiters_.emplace_back(std::move(callback));
      return;
    }
  }
  ContinuationList now;
  now.emplace_back(std::move(callback));
  RunOnMain(std::move(now));
}

bool CoreBase::TrySetException(std::exception_ptr error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so a faulted core is given a real
  // exception to hold.
  if (!error) error = std::make_exception_ptr(std::logic_error("task failed without an exception"));
  return Finish(TaskStatus::Faulted, [&] { error_ = std::move(error); });
}

bool CoreBase::TrySetCanceled(std::exception_ptr reason) {
  return Finish(TaskStatus::Canceled, [&] { error_ = std::move(reason); });
}

void CoreBase::Abandon() {
  ContinuationList waiters;
  {
    std::lock_guard lock(mutex_);
    if (Status() != TaskStatus::Pending || abandoned_) return;
    abandoned_ = true;
    waiters.swap(waiters_);
  }
  DiscardOnMain(std::move(waiters));
}

std::exception_ptr CoreBase::Error() {
  // error_ is read without the lock: it is written before the release store of the status, and the
  // acquire load in Status() makes that write visible.
  if (Status() == TaskStatus::Pending) return nullptr;
  observed_.store(true);
  return error_;
}

void CoreBase::ThrowIfNotSucceeded() {
  switch (Status()) {
    case TaskStatus::Succeeded: return;
    case TaskStatus::Pending: throw std::logic_error("the task has not finished yet");
    case TaskStatus::Faulted:
      observed_.store(true);
      std::rethrow_exception(error_);
    case TaskStatus::Canceled:
      // A coroutine cancelled by an exception keeps that exception as the reason, so its waiters
      // see the original object.
      if (error_) std::rethrow_exception(error_);
      throw OperationCanceledException();
  }
}

}  // namespace engine::detail
