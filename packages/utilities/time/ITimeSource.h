#pragma once

#include "engine/time/DateTime.h"

namespace BW::Utilities {

// The clock time-dependent services ask instead of the device, so a debug build can run its own.
class ITimeSource {
 public:
  virtual ~ITimeSource() = default;
  // Local date and time now.
  virtual engine::DateTime Now() const = 0;
  // Local date at 00:00.
  virtual engine::DateTime Today() const = 0;
  virtual engine::DateTime UtcNow() const = 0;
};

}  // namespace BW::Utilities
