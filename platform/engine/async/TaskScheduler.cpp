#include "engine/async/TaskScheduler.h"

#include <iterator>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine::detail {

namespace {

// One scheduler per loop, found by the loop's address. The ticker owns the scheduler and the map only
// observes it, so the scheduler dies with its loop and a later loop at the same address gets a fresh one.
struct Registry {
  std::mutex mutex;
  std::unordered_map<const FrameLoop*, std::weak_ptr<TaskScheduler>> byLoop;
};

Registry& Schedulers() {
  static Registry registry;
  return registry;
}

}  // namespace

TaskScheduler& TaskScheduler::Current() {
  FrameLoop* loop = FrameLoop::Current();
  if (loop == nullptr) throw std::logic_error("frame waits need a live FrameLoop");
  if (!loop->IsMainThread()) throw std::logic_error("frame waits must start on the main thread");
  auto& registry = Schedulers();
  std::lock_guard lock(registry.mutex);
  if (auto found = registry.byLoop.find(loop); found != registry.byLoop.end())
    if (auto live = found->second.lock()) return *live;
  std::erase_if(registry.byLoop, [](const auto& item) { return item.second.expired(); });
  auto scheduler = std::make_shared<TaskScheduler>(*loop);
  scheduler->ticker_ =
      loop->AddTicker(FramePhase::Tasks, [scheduler](const FrameTime& time) { scheduler->Tick(time); });
  registry.byLoop[loop] = scheduler;
  return *scheduler;
}

TaskScheduler::~TaskScheduler() {
  // Entries release completion sources whose waiters are destroyed in turn; none of that may touch
  // a half-destroyed list.
  auto doomed = std::move(entries_);
  entries_.clear();
  doomed.clear();
}

void TaskScheduler::Add(std::shared_ptr<Entry> entry) {
  const FrameTime& now = loop_.Time();
  entry->firstFrame = loop_.InFrame() ? now.frameCount + 1 : now.frameCount;
  entries_.push_back(std::move(entry));
}

void TaskScheduler::BindCancellation(const std::shared_ptr<Entry>& entry, const CancellationToken& token) {
  if (!token.CanBeCanceled()) return;
  // Weak: the token may outlive the wait by far and must not keep its waiters alive.
  entry->registration = token.Register([weak = std::weak_ptr<Entry>(entry)] {
    if (auto live = weak.lock())
      if (Retire(*live) && live->cancel) live->cancel();
  });
}

void TaskScheduler::Tick(const FrameTime& time) {
  std::vector<std::shared_ptr<Entry>> polling;
  polling.swap(entries_);
  std::vector<std::shared_ptr<Entry>> kept;
  kept.reserve(polling.size());
  for (auto& entry : polling) {
    if (entry->done.load()) continue;
    if (time.frameCount < entry->firstFrame) {
      kept.push_back(entry);
      continue;
    }
    if (!entry->poll(time)) {
      kept.push_back(entry);
      continue;
    }
    entry->done.store(true);
  }
  // Waits started by the waiters resumed above come after the ones that were already waiting.
  kept.insert(kept.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
  entries_.swap(kept);
}

}  // namespace engine::detail
