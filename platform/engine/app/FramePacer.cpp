#include "engine/app/FramePacer.h"

namespace engine {

double FramePacer::NextFrameDelay(double now) {
  if (targetFps_ <= 0) {
    nextDue_ = -1;
    return 0;
  }
  const double period = 1.0 / targetFps_;
  if (nextDue_ < 0 || now > nextDue_ + period) {
    // First frame, or more than a whole frame late: start the schedule again from now.
    nextDue_ = now + period;
    return 0;
  }
  const double wait = nextDue_ > now ? nextDue_ - now : 0;
  nextDue_ += period;
  return wait;
}

}  // namespace engine
