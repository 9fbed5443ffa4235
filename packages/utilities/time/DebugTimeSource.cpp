/*
 * Computes the time as one device reading, taken in the constructor, plus a seconds counter read
 * again on each call; Today and UtcNow both derive from Now.
 */
#include "utilities/time/DebugTimeSource.h"

#include "engine/core/FrameLoop.h"

namespace BW::Utilities {

DebugTimeSource::DebugTimeSource()
    : DebugTimeSource([] { return engine::DateTime::Now(); },
                      [] {
                        const engine::FrameLoop* loop = engine::FrameLoop::Current();
                        // Without a current frame loop the counter reads 0, so Now stays at the
                        // start time.
                        return loop ? loop->Time().realtimeSinceStartup : 0.0;
                      }) {}

DebugTimeSource::DebugTimeSource(std::function<engine::DateTime()> deviceNow,
                                 std::function<double()> secondsSinceStartup)
    : startTime_(deviceNow()), secondsSinceStartup_(std::move(secondsSinceStartup)) {}

engine::DateTime DebugTimeSource::Now() const { return startTime_.AddSeconds(secondsSinceStartup_()); }

engine::DateTime DebugTimeSource::Today() const {
  const engine::DateTime now = Now();
  return engine::DateTime(now.Year(), now.Month(), now.Day());
}

engine::DateTime DebugTimeSource::UtcNow() const { return Now().ToUniversalTime(); }

}  // namespace BW::Utilities
