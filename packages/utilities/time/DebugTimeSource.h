#pragma once

#include <functional>

#include "utilities/time/ITimeSource.h"

namespace BW::Utilities {

// A clock for debug builds: the device time taken at construction plus the real time since the
// app started. It therefore runs ahead of the device by however long the app ran before it was made.
class DebugTimeSource final : public ITimeSource {
 public:
  // Reads the device clock and the frame loop's real time since start-up.
  DebugTimeSource();
  DebugTimeSource(std::function<engine::DateTime()> deviceNow, std::function<double()> secondsSinceStartup);

  engine::DateTime Now() const override;
  // Year, month and day of Now() at 00:00, without a kind.
  engine::DateTime Today() const override;
  engine::DateTime UtcNow() const override;
  engine::DateTime LoadDebugDateTime(engine::DateTime defaultValue) const { return defaultValue; }

 private:
  engine::DateTime startTime_;
  std::function<double()> secondsSinceStartup_;
};

}  // namespace BW::Utilities

namespace BW::Utilities {

// Names of the editor settings for a custom debug time; nothing reads them while the game runs.
struct DebugTimeEditorKeys {
  static constexpr const char* DebugTimeEditorKey = "custom_time_editor_key";
  static constexpr const char* UseCustomTimeAtBeginningKey = "use_custom_time_at_beginning_key";
};

}  // namespace BW::Utilities
