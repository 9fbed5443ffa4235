#pragma once
// The per-loop list of frame waits (delays, next frame, wait-until, CancelAfter timers), polled once
// per frame in FramePhase::Tasks. Kernel internals: game code uses the awaitables in Task.h.
//
// Ownership: the scheduler is owned by its loop's Tasks ticker and dies with the loop. Each entry owns
// whatever completes its waiters, so destroying the loop with waits pending releases those, and the
// coroutine frames that nobody can resume any more are destroyed (never resumed) in turn.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/FrameLoop.h"

namespace engine::detail {

// Two readings of one clock closer than this count as equal, so 30 steps of 0.1 s reach 3 s.
inline constexpr double kTimeEpsilon = 1e-9;
inline bool HasReached(const FrameTime& time, Clock clock, double due) {
  return time.Now(clock) + kTimeEpsilon >= due;
}

class TaskScheduler {
 public:
  struct Entry {
    // First frame (FrameTime::frameCount) in which Poll may run: never the frame that registered it.
    std::uint64_t firstFrame = 0;
    // Returns true once the entry has done its work and can be dropped.
    std::function<bool(const FrameTime&)> poll;
    // Completes the entry's waiters as cancelled; run at most once, by whoever sets `done` first.
    std::function<void()> cancel;
    std::atomic<bool> done{false};
    CancellationRegistration registration;
  };

  explicit TaskScheduler(FrameLoop& loop) : loop_(loop) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // The scheduler of FrameLoop::Current(). Throws std::logic_error without a loop or off its main thread.
  static TaskScheduler& Current();

  FrameLoop& Loop() const { return loop_; }
  // Adds an entry that is first polled in the next frame's Tasks phase.
  void Add(std::shared_ptr<Entry> entry);
  // Makes `entry` finish early as cancelled when `token` fires (at once if it already has).
  static void BindCancellation(const std::shared_ptr<Entry>& entry, const CancellationToken& token);
  // Marks an entry finished without cancelling it; it is dropped at the next tick.
  static bool Retire(Entry& entry) { return !entry.done.exchange(true); }

  std::size_t PendingCount() const { return entries_.size(); }

 private:
  void Tick(const FrameTime& time);

  FrameLoop& loop_;
  Connection ticker_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine::detail
