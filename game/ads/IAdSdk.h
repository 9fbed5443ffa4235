#pragma once
// What the boot sets on the ad network SDK itself, below the controller: its global verbose-logging
// switch and user id, and the retention record the ads library keeps next to it.

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"

namespace BW::Ads {

class IAdSdk {
 public:
  virtual ~IAdSdk() = default;

  virtual bool IsVerboseLoggingEnabled() const = 0;
  virtual void SetVerboseLogging(bool enabled) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // Loads, recalculates (no record: day 0; a new calendar day since the last launch: one more) and
  // saves the retention record; gives its retention day.
  virtual std::uint32_t UpdateRetentionDay(const engine::DateTime& now) = 0;
};

}  // namespace BW::Ads
