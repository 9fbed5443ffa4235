/*
 * Turns a stream error that has no handler into a log line.
 */
#include "engine/reactive/Observable.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void LogUnhandledStreamError(std::exception_ptr error) {
  std::string what = "unknown error";
  try {
    // An exception_ptr can only be read by rethrowing it; a null one, or a type outside
    // std::exception, keeps the default text.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  LogException("unhandled stream error: " + what);
}

}  // namespace engine::detail
