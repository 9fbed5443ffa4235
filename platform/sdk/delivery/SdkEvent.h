#pragma once
// An SDK's event: subscribers are added on the main thread, raised from the SDK's worker. Raising
// copies the handler list under a lock and calls the copy without it, so a handler may call back
// into the SDK or subscribe without deadlocking.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  std::uint64_t Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++nextId_, std::make_shared<const Handler>(std::move(handler)));
    return nextId_;
  }
  void Unsubscribe(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void Raise(const Args&... args) const {
    // Handlers are shared, so the snapshot copies pointers rather than the handlers themselves.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& entry : snapshot) (*entry.second)(args...);
  }
  // Drops every handler (outside the lock, so a handler's captures may call back in as they go).
  void Clear() {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(handlers_);
    }
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::uint64_t nextId_ = 0;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> handlers_;
};

}  // namespace sdk
