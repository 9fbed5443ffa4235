#include "utilities/logging/SystemLogger.h"

#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"

namespace BW::Utilities {

Utilities::LogLevel SystemLogger::LogLevel() const { return DevLog::GetLogLevel(); }

void SystemLogger::Log(Utilities::LogLevel, const LogCategory&, std::string_view) {}

void SystemLogger::LogException(const LogCategory&, const std::exception& error) {
  // The text is taken as the device log would take it; this desktop build has no device log.
  static_cast<void>(ExceptionText(error));
}

}  // namespace BW::Utilities
