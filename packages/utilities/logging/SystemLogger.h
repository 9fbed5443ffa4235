#pragma once

#include "utilities/logging/ILogger.h"

namespace BW::Utilities {

// A sink that accepts everything and writes nothing.
class SystemLogger final : public ILogger {
 public:
  Utilities::LogLevel LogLevel() const override;
  void Log(Utilities::LogLevel level, const LogCategory& category, std::string_view message) override;
  void LogException(const LogCategory& category, const std::exception& error) override;
};

}  // namespace BW::Utilities
