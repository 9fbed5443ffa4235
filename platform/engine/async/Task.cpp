/*
 * Logs a forgotten task's failure once: Error() marks it observed, which silences the core's
 * destructor.
 */
#include "engine/async/Task.h"

#include "engine/core/Log.h"

namespace engine::detail {

void LogForgottenFailure(CoreBase& core) {
  if (core.Status() != TaskStatus::Faulted) return;
  LogException("Forgotten task failed: " + DescribeException(core.Error()));
}

}  // namespace engine::detail
