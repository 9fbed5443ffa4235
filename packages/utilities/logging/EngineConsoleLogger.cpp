/*
 * Formats a message into one line and picks the engine console call by its level. The sink has no
 * threshold of its own: it reports the current global level whenever it is asked.
 */
#include "utilities/logging/EngineConsoleLogger.h"

#include <string>

#include "engine/core/Log.h"
#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"

namespace BW::Utilities {

Utilities::LogLevel EngineConsoleLogger::LogLevel() const { return DevLog::GetLogLevel(); }

void EngineConsoleLogger::Log(Utilities::LogLevel level, const LogCategory& category, std::string_view message) {
  std::string line;
  // The 3 stands for the two brackets and the space, so appending needs no further allocation:
  // "[Safe] x" takes 4 + 1 + 3 = 8 characters.
  line.reserve(category.Category().size() + message.size() + 3);
  line.append("[").append(category.Category()).append("] ").append(message);
  switch (level) {
    case Utilities::LogLevel::Warn:
      engine::LogWarning(line);
      break;
    case Utilities::LogLevel::Error:
      engine::LogError(line);
      break;
    default:
      engine::LogInfo(line);
      break;
  }
}

void EngineConsoleLogger::LogException(const LogCategory&, const std::exception& error) {
  engine::LogException(ExceptionText(error));
}

}  // namespace BW::Utilities
