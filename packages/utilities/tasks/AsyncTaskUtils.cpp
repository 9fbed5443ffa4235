/*
 * Retires cancellation sources and folds a task's outcome into a bool, so callers can go on
 * without a try block of their own.
 */
#include "utilities/tasks/AsyncTaskUtils.h"

namespace BW::Utilities {

void TryCancelAndDispose(engine::CancellationTokenSource* source) {
  if (source == nullptr || source->IsDisposed()) return;
  // Cancel has to precede Dispose, so that registered callbacks hear of the cancellation.
  if (!source->IsCancellationRequested()) source->Cancel();
  source->Dispose();
}

bool IsDisposed(const engine::CancellationTokenSource& source) { return source.IsDisposed(); }

bool UntilTrue(bool previousResult, const std::function<bool()>& method) { return previousResult || method(); }

engine::Task<bool> SafeExecute(engine::Task<> task) {
  std::exception_ptr failure;
  try {
    co_await task;
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  DevLog::LogException(failure);
  co_return false;
}

}  // namespace BW::Utilities
