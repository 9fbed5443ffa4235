#pragma once

#include <exception>
#include <string_view>

#include "utilities/logging/LogCategory.h"
#include "utilities/logging/LogLevel.h"

namespace BW::Utilities {

// An output of the logging facade.
class ILogger {
 public:
  virtual ~ILogger() = default;
  // The lowest level this sink wants.
  virtual Utilities::LogLevel LogLevel() const = 0;
  virtual void Log(Utilities::LogLevel level, const LogCategory& category, std::string_view message) = 0;
  virtual void LogException(const LogCategory& category, const std::exception& error) = 0;
};

}  // namespace BW::Utilities
