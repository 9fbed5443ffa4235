/*
 * Filters log messages and passes the survivors to the registered sinks. A message meets the cheap
 * dispatch flag first, then its category's level, then the level of each sink. The mutex guards
 * the sink list and the level table, while the flag is atomic and read without the lock.
 */
#include "utilities/logging/LogProvider.h"

#include <algorithm>

namespace BW::Utilities {

LogProvider& LogProvider::Shared() {
  static LogProvider shared;
  return shared;
}

void LogProvider::Add(std::shared_ptr<ILogger> logger) {
  const std::lock_guard lock(mutex_);
  loggers_.push_back(std::move(logger));
}

void LogProvider::Remove(const std::shared_ptr<ILogger>& logger) {
  const std::lock_guard lock(mutex_);
  if (auto it = std::find(loggers_.begin(), loggers_.end(), logger); it != loggers_.end()) {
    loggers_.erase(it);
  }
}

void LogProvider::SetCategoryLevel(const LogCategory& category, LogLevel level) {
  const std::lock_guard lock(mutex_);
  categoryLevels_.insert_or_assign(category, level);
}

LogLevel LogProvider::GetCategoryLevel(const LogCategory& category) const {
  const std::lock_guard lock(mutex_);
  auto it = categoryLevels_.find(category);
  // All is the lowest level, so a category without an entry holds nothing back.
  return it == categoryLevels_.end() ? LogLevel::All : it->second;
}

// Relaxed order is enough because the flag publishes no other data; the tables have the mutex.
void LogProvider::SetDispatching(bool dispatching) { dispatching_.store(dispatching, std::memory_order_relaxed); }

std::vector<std::shared_ptr<ILogger>> LogProvider::Loggers() const {
  const std::lock_guard lock(mutex_);
  // The copy shares ownership, so a sink removed during a dispatch stays alive until that loop
  // ends.
  return loggers_;
}

void LogProvider::Log(LogLevel level, const LogCategory& category, std::string_view message) {
  // Off (5) would pass the comparison with any category level, hence its own test. With a category
  // at Warn (3), Info (2) stops here and Error (4) goes on.
  if (!IsDispatching() || level == LogLevel::Off || level < GetCategoryLevel(category)) {
    return;
  }
  // Sinks are called outside the lock so one may log or remove itself.
  for (const std::shared_ptr<ILogger>& logger : Loggers()) {
    if (level >= logger->LogLevel()) {
      logger->Log(level, category, message);
    }
  }
}

void LogProvider::Log(const LogCategory& category, const std::exception& error) {
  // An exception counts as Error, so only a category set to Off drops it here.
  if (!IsDispatching() || LogLevel::Error < GetCategoryLevel(category)) {
    return;
  }
  for (const std::shared_ptr<ILogger>& logger : Loggers()) {
    if (LogLevel::Error >= logger->LogLevel()) {
      logger->LogException(category, error);
    }
  }
}

}  // namespace BW::Utilities
