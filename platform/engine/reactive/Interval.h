#pragma once
// A repeating tick on the frame loop, as a stream.

#include <cstdint>

#include "engine/core/FrameLoop.h"
#include "engine/reactive/Observable.h"

namespace engine {

// Emits 0, 1, 2, ... in the Components phase of the first frame at or after each multiple of `period`
// seconds of `clock` since the subscription. Deadlines are fixed multiples, so uneven frames never add up
// to drift; a frame that jumps past several deadlines (a long hitch or a resume) gives one tick, not a
// burst, and the next deadline is the next multiple. Never ends. `period` must be above zero; the loop
// must outlive every subscription.
Observable<std::int64_t> Interval(FrameLoop& loop, double period, Clock clock = Clock::Scaled);

}  // namespace engine
