#include "engine/reactive/Interval.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/reactive/EveryFrame.h"

namespace engine {

namespace {
// Stepped time is a sum of float deltas (60 steps of 1/60 fall just short of 1), so a deadline counts
// as reached within this much.
constexpr double kDeadlineSlack = 1e-9;
}  // namespace

Observable<std::int64_t> Interval(FrameLoop& loop, double period, Clock clock) {
  if (!(period > 0)) throw std::invalid_argument("Interval needs a period above zero");
  return Observable<std::int64_t>([&loop, period, clock](Observer<std::int64_t> observer) {
    auto sink = std::make_shared<detail::Sink<std::int64_t>>(std::move(observer));
    const double start = loop.Now(clock);
    return EachFrameWhile(loop, [sink, start, period, clock, nextDeadline = start + period,
                                 ticks = std::int64_t{0}](const FrameTime& time) mutable {
      const double now = time.Now(clock) + kDeadlineSlack;
      if (now < nextDeadline) return true;
      nextDeadline = start + (std::floor((now - start) / period) + 1) * period;
      sink->Next(ticks++);
      return true;
    });
  });
}

}  // namespace engine
