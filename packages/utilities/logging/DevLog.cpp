/*
 * Hands the facade's calls to the shared provider, with the global level kept here in one atomic.
 * The exception overloads first turn the exception into text and then go through Log at Error, so
 * a sink receives it as an ordinary message and not through its own exception method.
 */
#include "utilities/logging/DevLog.h"

#include <atomic>

#include "utilities/ExceptionText.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {
namespace {

// A function-local static is initialised on first use, so code that runs during static
// initialisation elsewhere already finds a valid level.
std::atomic<LogLevel>& GlobalLevel() {
  static std::atomic<LogLevel> level{LogLevel::Off};
  return level;
}

}  // namespace

// Relaxed order makes only the level itself atomic; a thread that sees a new level must not
// conclude that other data written before it is visible too.
LogLevel DevLog::GetLogLevel() { return GlobalLevel().load(std::memory_order_relaxed); }

void DevLog::SetLogLevel(LogLevel level) { GlobalLevel().store(level, std::memory_order_relaxed); }

void DevLog::Log(LogLevel level, const LogCategory& category, std::string_view message) {
  LogProvider::Shared().Log(level, category, message);
}

void DevLog::SetCategoryLevel(const LogCategory& category, LogLevel level) {
  LogProvider::Shared().SetCategoryLevel(category, level);
}

LogLevel DevLog::GetCategoryLevel(const LogCategory& category) {
  return LogProvider::Shared().GetCategoryLevel(category);
}

void DevLog::LogException(const std::exception& error) { LogException(LogCategory::Default, error); }

void DevLog::LogException(const LogCategory& category, const std::exception& error) {
  Log(LogLevel::Error, category, ExceptionText(error));
}

void DevLog::LogException(const std::exception_ptr& error) { LogException(LogCategory::Default, error); }

void DevLog::LogException(const LogCategory& category, const std::exception_ptr& error) {
  Log(LogLevel::Error, category, ExceptionText(error));
}

}  // namespace BW::Utilities
