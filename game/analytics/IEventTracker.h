#pragma once
// The one call the boot's A/B tests make of the analytics tracker: an event by name with integer
// parameters. The analytics library's tracker serves it (a new event, its parameters, Track).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace BW::Analytics {

class IEventTracker {
 public:
  using Parameters = std::vector<std::pair<std::string, std::int32_t>>;
  virtual ~IEventTracker() = default;
  virtual void TrackEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

}  // namespace BW::Analytics
