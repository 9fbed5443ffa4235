#pragma once

#include "utilities/logging/ILogger.h"

namespace BW::Utilities {

// Writes "[category] message" to the engine console: Warn as a warning, Error as an error, every
// other level as a plain entry. Exceptions go to the console's exception log without the category.
class EngineConsoleLogger final : public ILogger {
 public:
  Utilities::LogLevel LogLevel() const override;
  void Log(Utilities::LogLevel level, const LogCategory& category, std::string_view message) override;
  void LogException(const LogCategory& category, const std::exception& error) override;
};

}  // namespace BW::Utilities
