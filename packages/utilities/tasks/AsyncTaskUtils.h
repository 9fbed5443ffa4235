#pragma once
// Small helpers around tasks and cancellation, for flows that must never let a failure escape.

#include <exception>
#include <functional>
#include <utility>

#include "engine/async/Task.h"
#include "utilities/logging/DevLog.h"

namespace BW::Utilities {

// Cancels (unless already requested) and disposes a source that is not yet disposed; otherwise
// nothing. Never fails.
void TryCancelAndDispose(engine::CancellationTokenSource* source);
inline void TryCancelAndDispose(engine::CancellationTokenSource& source) { TryCancelAndDispose(&source); }
// Whether the source was disposed; a cancelled but undisposed source is not.
bool IsDisposed(const engine::CancellationTokenSource& source);

// previousResult, or method() when that was false: a chain of UntilTrue calls stops at the first
// attempt that succeeds.
bool UntilTrue(bool previousResult, const std::function<bool()>& method);

// true when the task completes; false, with the failure (a cancellation included) filed through
// DevLog::LogException, when it does not. Continues wherever the task completes.
engine::Task<bool> SafeExecute(engine::Task<> task);

// The task's value, or T{} with the failure (a cancellation included) filed through
// DevLog::LogException.
template <class T>
engine::Task<T> SafeExecute(engine::Task<T> task) {
  std::exception_ptr failure;
  try {
    co_return co_await task;
  } catch (...) {
    failure = std::current_exception();
  }
  DevLog::LogException(failure);
  co_return T{};
}

}  // namespace BW::Utilities
