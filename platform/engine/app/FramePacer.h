#pragma once
// Frame pacing with vsync off: the window backend sleeps until the next frame is due at the target
// rate the boot sets (SetTargetFrameRate; 0 or less runs uncapped). A frame that ran late does not
// make the next ones hurry to catch up: the schedule restarts from now, so a hitch is one long frame
// rather than a burst of short ones.
//
// Times are seconds on any monotonic clock the caller reads; the pacer itself never reads a clock,
// so it is tested exactly.

namespace engine {

class FramePacer {
 public:
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }
  int TargetFrameRate() const { return targetFps_; }
  // Seconds to wait at time `now` before starting the next frame; also books that frame's slot.
  double NextFrameDelay(double now);

 private:
  int targetFps_ = 60;
  double nextDue_ = -1;
};

}  // namespace engine
