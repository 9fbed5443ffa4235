/*
 * Keeps one Interval subscription and swaps it on restart.
 */
#include "engine/reactive/IntervalTimer.h"

#include "engine/reactive/Interval.h"

namespace engine {

void IntervalTimer::Start(std::function<void(std::int64_t)> onTick, double seconds, Clock clock) {
  // Comes first, so a period that Interval rejects by throwing still leaves the old ticks stopped.
  Stop();
  subscription_ = Interval(loop_, seconds, clock).Subscribe(std::move(onTick));
}

void IntervalTimer::Stop() { subscription_.Disconnect(); }

}  // namespace engine
