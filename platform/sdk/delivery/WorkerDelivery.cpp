#include "sdk/delivery/WorkerDelivery.h"

#include <exception>

#include "engine/core/Log.h"

namespace sdk {

namespace {
void RunGuarded(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    engine::LogException(error.what());
  } catch (...) {
    engine::LogError("An SDK callback threw something that is not an exception");
  }
}
}  // namespace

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
  lock.lock();
  finished_.wait(lock, [&] { return completed_ >= ticket; });
}

void WorkerDelivery::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || completed_ < submitted_; });
    if (completed_ == submitted_ && stopping_) return;
    std::vector<std::function<void()>> batch;
    batch.swap(pending_);
    const std::uint64_t upTo = submitted_;
    lock.unlock();
    for (const auto& callback : batch) RunGuarded(callback);
    lock.lock();
    completed_ = upTo;
    lock.unlock();
    finished_.notify_all();
    lock.lock();
  }
}

}  // namespace sdk
