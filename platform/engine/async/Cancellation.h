#pragma once
// Cancellation: a source that decides, tokens that observe, registrations that listen.
//
// A CancellationTokenSource is a handle; copies share one source. Cancel() runs the registered
// callbacks synchronously on the calling thread, newest first (an inner registration unwinds before
// the outer one that set it up); a callback that throws is logged and the rest still run. Dispose()
// drops the callbacks without running them and stops a pending CancelAfter; a disposed source can no
// longer be cancelled, and IsDisposed() is true only after Dispose (never after Cancel alone).
//
// Tokens keep their source's state alive; registrations and the scheduler's timers only refer to it
// weakly, so nothing here keeps a waiting coroutine alive by itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

// Thrown by awaiting a cancelled task. A coroutine that lets it escape ends cancelled, not faulted.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

namespace detail {
class CancelState;
}

// One callback registered on a token. Move-only; destroying or disposing it unregisters the callback.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration();

  // Unregisters the callback; idempotent. A callback already running is not waited for.
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancelState> state_;
  std::uint64_t id_ = 0;
};

// What a cancellable operation observes. The default token is "none": never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  // False for the "none" token.
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Throws OperationCanceledException when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Calls `callback` on cancellation. When already cancelled it runs at once, inline, and the
  // returned registration is empty; on a disposed or "none" token it never runs.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

// Owns the decision to cancel. Copies share one source.
class CancellationTokenSource {
 public:
  CancellationTokenSource();

  CancellationToken Token() const;
  bool IsCancellationRequested() const;
  bool IsDisposed() const;
  // Requests cancellation; no-op when already cancelled or disposed.
  void Cancel();
  // Cancels once `seconds` have passed on `clock`, checked in the frame's Tasks phase. A new call
  // replaces the previous timer; seconds <= 0 or NaN cancels at once. Main thread only, needs a
  // FrameLoop.
  void CancelAfter(double seconds, Clock clock = Clock::Scaled);
  // Drops callbacks and timers; the source can no longer be cancelled. Idempotent.
  void Dispose();

  // A source that is cancelled when any of `tokens` is (at once if one already is), or by itself.
  static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);
  template <class... Tokens>
    requires(sizeof...(Tokens) > 0 && (std::is_same_v<std::decay_t<Tokens>, CancellationToken> && ...))
  static CancellationTokenSource CreateLinked(const Tokens&... tokens) {
    return CreateLinked(std::vector<CancellationToken>{tokens...});
  }

 private:
  std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
