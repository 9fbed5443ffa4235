#pragma once

#include <cstdint>

namespace BW::Utilities {

// Severity of a message, lowest first; Off wants nothing.
enum class LogLevel : std::int32_t { All = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Off = 5 };

}  // namespace BW::Utilities
