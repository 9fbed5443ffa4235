#pragma once

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "utilities/logging/ILogger.h"

namespace BW::Utilities {

// The one set of sinks and per-category levels behind DevLog. The shipped configuration discards
// every message without looking at anything; a build that wants output turns dispatch on, adds a
// sink and lowers DevLog's level. A message then reaches each sink (in the order added) when its
// level is not Off, is at least the category's level and at least the sink's level.
class LogProvider {
 public:
  static LogProvider& Shared();

  // Appends the sink; the same sink added twice is called twice.
  void Add(std::shared_ptr<ILogger> logger);
  // Removes the first occurrence of the sink, if any.
  void Remove(const std::shared_ptr<ILogger>& logger);
  void SetCategoryLevel(const LogCategory& category, LogLevel level);
  // The category's level, or All when it has none.
  LogLevel GetCategoryLevel(const LogCategory& category) const;

  // Off by default (nothing is written); on, messages pass to the sinks as described above.
  void SetDispatching(bool dispatching);
  bool IsDispatching() const { return dispatching_.load(std::memory_order_relaxed); }

  void Log(LogLevel level, const LogCategory& category, std::string_view message);
  void Log(const LogCategory& category, const std::exception& error);

  LogProvider(const LogProvider&) = delete;
  LogProvider& operator=(const LogProvider&) = delete;

 private:
  LogProvider() = default;
  std::vector<std::shared_ptr<ILogger>> Loggers() const;

  // Sinks may be called from a worker thread's callback, so the tables are guarded even though
  // only debug builds ever change them.
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<ILogger>> loggers_;
  std::map<LogCategory, LogLevel, std::less<>> categoryLevels_;
  std::atomic<bool> dispatching_{false};
};

}  // namespace BW::Utilities
