#pragma once

#include "utilities/time/ITimeSource.h"

namespace BW::Utilities {

// The device clock, as it is.
class RealTimeSource final : public ITimeSource {
 public:
  engine::DateTime Now() const override { return engine::DateTime::Now(); }
  engine::DateTime Today() const override { return engine::DateTime::Today(); }
  engine::DateTime UtcNow() const override { return engine::DateTime::UtcNow(); }
};

}  // namespace BW::Utilities
