/*
 * Runs batches of callbacks on one worker thread and holds the submitter until its batch is done.
 * A submitter appends to the pending list and takes a ticket from the submitted counter. The
 * worker swaps the whole list out, runs it unlocked, then raises the completed counter to the last
 * ticket it covered, which releases the waiting submitters.
 */
#include "sdk/delivery/WorkerDelivery.h"

#include <chrono>
#include <exception>

#include "engine/core/Log.h"

namespace sdk {

namespace {
// An exception that escaped the worker's thread function would end the process, so each callback
// is contained separately.
void RunGuarded(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    engine::LogException(error.what());
  } catch (...) {
    engine::LogError("An SDK callback threw something that is not an exception");
  }
}
// Spins until `done` or until the spin's time is up; true when `done`.
template <class Done>
bool SpinFor(Done done) {
  constexpr auto kSpin = std::chrono::microseconds(50);
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0;; ++i) {
    if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    // Reads the clock on every 32nd try only, first at i = 31, so most tries cost just the check
    // of `done`.
    if ((i & 31) == 31 && std::chrono::steady_clock::now() >= until) return false;
  }
}

}  // namespace

// worker_ is the last member declared, so the mutex, condition variables and counters exist before
// Run touches them.
WorkerDelivery::WorkerDelivery() : worker_([this] { Run(); }) {}

WorkerDelivery::~WorkerDelivery() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void WorkerDelivery::RunBatch(std::vector<std::function<void()>> batch) {
  if (batch.empty()) return;
  // The worker cannot wait for itself: queueing here would block for a ticket that only this
  // thread could complete.
  if (IsWorkerThread()) {
    for (const auto& callback : batch) RunGuarded(callback);
    return;
  }
  std::unique_lock lock(mutex_);
  for (auto& callback : batch) pending_.push_back(std::move(callback));
  const std::uint64_t ticket = ++submitted_;
  // Notified without the lock, so the worker does not wake only to block on it.
  lock.unlock();
  wake_.notify_one();
  // The acquire load pairs with the release store in Run, so the caller sees everything its
  // callbacks wrote even when it never takes the lock again.
  if (SpinFor([&] { return completed_.load(std::memory_order_acquire) >= ticket; })) return;
  lock.lock();
  finished_.wait(lock, [&] { return completed_ >= ticket; });
}

void WorkerDelivery::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (completed_ == submitted_ && !stopping_) {
      lock.unlock();
      SpinFor([&] { return submitted_.load(std::memory_order_acquire) != completed_.load(std::memory_order_relaxed); });
      lock.lock();
    }
    wake_.wait(lock, [&] { return stopping_ || completed_ < submitted_; });
    // Stopping alone does not end the loop; batches already submitted run first.
    if (completed_ == submitted_ && stopping_) return;
    std::vector<std::function<void()>> batch;
    batch.swap(pending_);
    // One swap may take several batches: with tickets 4 and 5 pending, upTo is 5 and storing it
    // releases both submitters.
    const std::uint64_t upTo = submitted_;
    lock.unlock();
    for (const auto& callback : batch) RunGuarded(callback);
    lock.lock();
    // Changed under the lock so that a submitter cannot miss it between testing its condition and
    // going to sleep.
    completed_.store(upTo, std::memory_order_release);
    lock.unlock();
    finished_.notify_all();
    lock.lock();
  }
}

}  // namespace sdk
