#pragma once

#include <exception>
#include <string_view>

#include "utilities/logging/LogCategory.h"
#include "utilities/logging/LogLevel.h"

namespace BW::Utilities {

// The program-wide logging facade. Messages are filed under a category and a level and handed to
// LogProvider::Shared(), which in the shipped configuration discards them: callers still build
// their texts, so a debug build that dispatches shows exactly what would have been written.
class DevLog {
 public:
  DevLog() = delete;

  // The global level, Off at start.
  static LogLevel GetLogLevel();
  static void SetLogLevel(LogLevel level);

  static void Log(LogLevel level, const LogCategory& category, std::string_view message);
  static void SetCategoryLevel(const LogCategory& category, LogLevel level);
  static LogLevel GetCategoryLevel(const LogCategory& category);

  // Files the exception's full text (type and message) at Error.
  static void LogException(const std::exception& error);
  static void LogException(const LogCategory& category, const std::exception& error);
  static void LogException(const std::exception_ptr& error);
  static void LogException(const LogCategory& category, const std::exception_ptr& error);

  static void Error(std::string_view message) { Log(LogLevel::Error, LogCategory::Default, message); }
  static void Error(const LogCategory& category, std::string_view message) { Log(LogLevel::Error, category, message); }
  static void Warn(std::string_view message) { Log(LogLevel::Warn, LogCategory::Default, message); }
  static void Warn(const LogCategory& category, std::string_view message) { Log(LogLevel::Warn, category, message); }
  static void Info(std::string_view message) { Log(LogLevel::Info, LogCategory::Default, message); }
  static void Info(const LogCategory& category, std::string_view message) { Log(LogLevel::Info, category, message); }
  static void Debug(std::string_view message) { Log(LogLevel::Debug, LogCategory::Default, message); }
  static void Debug(const LogCategory& category, std::string_view message) { Log(LogLevel::Debug, category, message); }
};

}  // namespace BW::Utilities
