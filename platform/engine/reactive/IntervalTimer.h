#pragma once
// A restartable repeating timer for services (the league's one-second tick).

#include <cstdint>
#include <functional>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"

namespace engine {

// Owns at most one Interval subscription (see Interval.h for the tick rules). Destroying the timer
// stops it. Main thread only.
class IntervalTimer {
 public:
  explicit IntervalTimer(FrameLoop& loop) : loop_(loop) {}

  // Stops any running ticks, then calls onTick(tickIndex) every `seconds` of `clock`, starting now.
  void Start(std::function<void(std::int64_t)> onTick, double seconds = 1.0, Clock clock = Clock::Scaled);
  // Stops the ticks, if any. Safe from inside onTick.
  void Stop();
  bool IsRunning() const { return subscription_.Connected(); }

 private:
  FrameLoop& loop_;
  ScopedConnection subscription_;
};

}  // namespace engine
