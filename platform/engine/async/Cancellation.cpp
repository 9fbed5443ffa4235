/*
 * Implements the state shared by cancellation sources, tokens and registrations. A source and its
 * tokens own one CancelState together, while registrations and timers point to it weakly. One
 * mutex guards the flags, callbacks, links and timer. Cancel and Dispose move the lists out under
 * it and do the rest unlocked, because callbacks and destructors may call back into the same
 * state. Once cancelled or disposed, a state stores no new callbacks, links or timers.
 */
#include "engine/async/Cancellation.h"

#include <mutex>
#include <utility>

#include "engine/async/TaskCore.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {

class CancelState {
 public:
  bool IsCanceled() const {
    std::lock_guard lock(mutex_);
    return canceled_;
  }
  bool IsDisposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
  }

  // 0 when the callback will never run: already cancelled (the caller runs it) or disposed.
  std::uint64_t Add(std::function<void()>& callback, bool& runNow) {
    std::lock_guard lock(mutex_);
    runNow = canceled_;
    if (canceled_ || disposed_) return 0;
    // Ids start at 1, so 0 is free to mean an empty registration and matches nothing in Remove.
    const std::uint64_t id = ++lastId_;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
  }

  void Remove(std::uint64_t id) {
    std::function<void()> removed;  // destroyed outside the lock: it may own anything
    std::lock_guard lock(mutex_);
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it)
      if (it->first == id) {
        removed = std::move(it->second);
        callbacks_.erase(it);
        break;
      }
  }

  void Cancel() {
    Callbacks callbacks;
    Links links;
    std::shared_ptr<TaskScheduler::Entry> timer;
    {
      std::lock_guard lock(mutex_);
      if (canceled_ || disposed_) return;
      // Set before the callbacks run, so a callback that calls Cancel again returns early and one
      // that registers another has it run inline.
      canceled_ = true;
      callbacks.swap(callbacks_);
      // Dropping a link unregisters it from a followed token and locks that token's mutex, so the
      // links are moved out and destroyed after this mutex is released.
      links.swap(links_);
      timer = timer_.lock();
    }
    if (timer) TaskScheduler::Retire(*timer);
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
      try {
        it->second();
      } catch (...) {
        LogException("Cancellation callback failed: " + DescribeException(std::current_exception()));
      }
    }
  }

  // Also takes effect after Cancel, so both flags can be set. The callbacks are destroyed, not
  // run, when the locals go out of scope.
  void Dispose() {
    Callbacks callbacks;
    Links links;
    std::shared_ptr<TaskScheduler::Entry> timer;
    {
      std::lock_guard lock(mutex_);
      if (disposed_) return;
      disposed_ = true;
      callbacks.swap(callbacks_);
      links.swap(links_);
      timer = timer_.lock();
    }
    if (timer) TaskScheduler::Retire(*timer);
  }

  // False when the source is finished (cancelled or disposed) and needs no timer or link.
  bool SetTimer(std::weak_ptr<TaskScheduler::Entry> timer) {
    std::shared_ptr<TaskScheduler::Entry> previous;
    {
      std::lock_guard lock(mutex_);
      if (canceled_ || disposed_) return false;
      previous = std::exchange(timer_, std::move(timer)).lock();
    }
    if (previous) TaskScheduler::Retire(*previous);
    return true;
  }
  bool IsFinished() const {
    std::lock_guard lock(mutex_);
    return canceled_ || disposed_;
  }
  // If the source has finished meanwhile, the link is not stored, and its destructor unregisters
  // it from the followed token after the lock is released.
  void AddLink(CancellationRegistration link) {
    std::lock_guard lock(mutex_);
    if (!canceled_ && !disposed_) links_.push_back(std::move(link));
  }

 private:
  using Callbacks = std::vector<std::pair<std::uint64_t, std::function<void()>>>;
  using Links = std::vector<CancellationRegistration>;
  mutable std::mutex mutex_;
  bool canceled_ = false;
  bool disposed_ = false;
  std::uint64_t lastId_ = 0;
  Callbacks callbacks_;
  Links links_;  // registrations on the tokens a linked source follows
  std::weak_ptr<TaskScheduler::Entry> timer_;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() { Dispose(); }

void CancellationRegistration::Dispose() {
  if (auto state = state_.lock()) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->IsCanceled(); }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  bool runNow = false;
  // Add moves from the callback only when it stores it, so it is still intact for the inline call
  // below. An exception from that call reaches the caller, whereas Cancel logs it.
  const std::uint64_t id = state_->Add(callback, runNow);
  if (runNow) callback();
  if (id == 0) return {};
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(state_); }
bool CancellationTokenSource::IsCancellationRequested() const { return state_->IsCanceled(); }
bool CancellationTokenSource::IsDisposed() const { return state_->IsDisposed(); }
void CancellationTokenSource::Cancel() { state_->Cancel(); }
void CancellationTokenSource::Dispose() { state_->Dispose(); }

void CancellationTokenSource::CancelAfter(double seconds, Clock clock) {
  if (state_->IsFinished()) return;
  if (!(seconds > 0)) {  // NaN too: a timer that can never fire would leave its wait unbounded
    state_->SetTimer({});
    Cancel();
    return;
  }
  auto& scheduler = detail::TaskScheduler::Current();
  const double due = scheduler.Loop().Now(clock) + seconds;
  auto entry = std::make_shared<detail::TaskScheduler::Entry>();
  // Weak, so a pending timer does not keep a dropped source alive; the poll then just ends at its
  // due time.
  entry->poll = [weak = std::weak_ptr<detail::CancelState>(state_), clock, due](const FrameTime& time) {
    if (!detail::HasReached(time, clock, due)) return false;
    if (auto state = weak.lock()) state->Cancel();
    return true;
  };
  // Another thread may have finished the source since the check at the top. SetTimer tests again
  // under the lock, and the entry is scheduled only if it was accepted.
  if (state_->SetTimer(entry)) scheduler.Add(std::move(entry));
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<detail::CancelState> weak = linked.state_;
  for (const auto& token : tokens) {
    auto link = token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel();
    });
    // An already cancelled token runs the callback inside Register. With tokens A and B, and B
    // already cancelled, that Cancel drops A's link and the loop stops here.
    if (linked.IsCancellationRequested()) break;
    linked.state_->AddLink(std::move(link));
  }
  return linked;
}

}  // namespace engine
