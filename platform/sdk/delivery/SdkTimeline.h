#pragma once
// When a simulated SDK's answers are due. Answers are queued with a due time on the SDK's clock
// (real time, as the network sees it) and handed to the worker in due order whenever Pump runs;
// Attach makes the frame loop pump once per frame, reading the loop's real-time clock, so on the
// headless stepped clock every latency is exact.
// Schedule and Pump may be called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "sdk/delivery/WorkerDelivery.h"

namespace sdk {

class SdkTimeline {
 public:
  SdkTimeline();

  // Reads the loop's real time and pumps in the loop's Components phase from now on.
  void Attach(engine::FrameLoop& loop);
  // A clock of the caller's (tests without a loop).
  void SetClock(std::function<double()> now);

  double Now() const;
  // Queues work due `delaySeconds` from now.
  void Schedule(double delaySeconds, std::function<void()> work);
  // Runs every queued item whose time has come on the worker; returns how many ran.
  std::size_t Pump();
  std::size_t PendingCount() const;
  // Drops every queued item unrun.
  void Clear();
  bool IsWorkerThread() const { return delivery_->IsWorkerThread(); }

 private:
  struct Item {
    double due;
    std::uint64_t order;
    std::function<void()> work;
  };
  struct Later {
    bool operator()(const Item& a, const Item& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  mutable std::mutex mutex_;
  std::function<double()> now_;
  std::priority_queue<Item, std::vector<Item>, Later> queue_;
  std::uint64_t order_ = 0;
  std::unique_ptr<WorkerDelivery> delivery_;
  engine::ScopedConnection ticker_;
};

}  // namespace sdk
