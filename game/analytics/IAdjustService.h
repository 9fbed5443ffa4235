#pragma once
// The attribution SDK's service as the boot uses it: start it, and learn the device's attribution
// id (kept in the save service once known).

#include <string>

#include "engine/async/Task.h"

namespace BW::Analytics {

class IAdjustService {
 public:
  virtual ~IAdjustService() = default;
  // Starts the SDK with the app token of its settings.
  virtual void Initialize() = 0;
  // The saved id when there is one (at once); otherwise the SDK's answer, saved when not empty.
  virtual engine::Task<std::string> GetAdjustId() = 0;
};

// Where the app's user properties go ("adjust_id", "league", "coins"...).
class IAnalyticsUserProperties {
 public:
  virtual ~IAnalyticsUserProperties() = default;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace BW::Analytics
