#pragma once
// The thread a simulated SDK answers on. Real ad SDKs call back from threads of their own, so the
// stand-ins do too: each batch of due callbacks runs on this one worker, in order. RunBatch waits
// until the batch has run, so a stepped test sees every answer of a frame before the next frame,
// exactly as if the network had answered in that frame; the callbacks still run off the caller's
// thread.
//
// Both sides spin for a few tens of microseconds before they sleep: an answer and the next request
// usually come that close together, and a sleeping thread costs two context switches to wake. The
// spin only follows real work, so an idle worker sleeps.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

class WorkerDelivery {
 public:
  WorkerDelivery();
  ~WorkerDelivery();
  WorkerDelivery(const WorkerDelivery&) = delete;
  WorkerDelivery& operator=(const WorkerDelivery&) = delete;

  // Runs the callbacks on the worker, in order, and returns when the last has run. A callback that
  // throws is logged and the rest still run. Called from the worker itself, it runs them inline.
  void RunBatch(std::vector<std::function<void()>> batch);

  bool IsWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<std::function<void()>> pending_;
  // Written under the mutex; read without it only by the spins.
  std::atomic<std::uint64_t> submitted_ = 0;
  std::atomic<std::uint64_t> completed_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace sdk
