/*
 * Keeps delayed work in a queue ordered by due time and, on each Pump, hands whatever is due to
 * the delivery worker. One mutex guards the clock, the queue and the order counter. Pump lets go
 * of it before the work runs, so that work may schedule more.
 */
#include "sdk/delivery/SdkTimeline.h"

namespace sdk {

SdkTimeline::SdkTimeline() : now_([] { return 0.0; }), delivery_(std::make_unique<WorkerDelivery>()) {}

void SdkTimeline::Attach(engine::FrameLoop& loop) {
  // The clock holds a reference to the loop, so the loop must outlive any later use of this clock.
  SetClock([&loop] { return loop.Now(engine::Clock::Realtime); });
  ticker_ = loop.AddTicker(engine::FramePhase::Components, [this](const engine::FrameTime&) { Pump(); });
}

// The clock is called with mutex_ held, so it must not call back into this timeline.
void SdkTimeline::SetClock(std::function<double()> now) {
  std::lock_guard lock(mutex_);
  now_ = std::move(now);
}

double SdkTimeline::Now() const {
  std::lock_guard lock(mutex_);
  return now_();
}

void SdkTimeline::Schedule(double delaySeconds, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  // Written as a negation so that NaN becomes 0 too; a NaN due time would upset the queue's
  // ordering.
  if (!(delaySeconds > 0)) delaySeconds = 0;
  queue_.push({now_() + delaySeconds, ++order_, std::move(work)});
}

void SdkTimeline::Clear() {
  std::priority_queue<Item, std::vector<Item>, Later> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
}

std::size_t SdkTimeline::Pump() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // The allowance absorbs rounding: work due at 0.1 + 0.2 = 0.30000000000000004 still runs when
    // the clock reads 0.3.
    const double now = now_() + 1e-9;
    while (!queue_.empty() && queue_.top().due <= now) {
      // top() is const to protect the heap order. Moving out only `work` leaves `due` and `order`,
      // which Later compares, intact for pop.
      due.push_back(std::move(const_cast<Item&>(queue_.top()).work));
      queue_.pop();
    }
  }
  const std::size_t count = due.size();
  delivery_->RunBatch(std::move(due));
  return count;
}

std::size_t SdkTimeline::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace sdk
