#pragma once
// Small helpers around tasks, cancellation and streams, for flows that must never let a failure
// escape.

#include <exception>
#include <functional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/reactive/Observable.h"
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

// The values of source that arrive while the latest value of pause is false (false until pause first
// emits). Values during a pause are dropped, not held back. Ends with source; an error of either
// stream is passed on.
template <class T>
engine::Observable<T> WithPause(const engine::Observable<T>& source, const engine::Observable<bool>& pause) {
  return source
      .WithLatestFrom(pause.StartWith(false), [](const T& value, bool paused) { return std::pair<T, bool>(value, paused); })
      .Where([](const std::pair<T, bool>& item) { return !item.second; })
      .Select([](const std::pair<T, bool>& item) { return item.first; });
}

}  // namespace BW::Utilities
