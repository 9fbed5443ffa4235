#pragma once
// Synchronous signals. The owner keeps the Signal as a public member; listeners connect and get a
// Connection (manual) or a ScopedConnection (disconnects when destroyed).
//
// Raise rules: handlers run in subscription order over a snapshot taken when the raise starts. A
// handler connected during a raise is not called by that raise; one disconnected during it still is.
// A listener may disconnect itself (or destroy its ScopedConnection) from inside its handler.
// Connections may outlive the signal: disconnecting then does nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
  virtual ~SlotBase() = default;
};

struct SignalStateBase {
  virtual ~SignalStateBase() = default;
  virtual void Remove(const SlotBase* slot) = 0;
};
}  // namespace detail

// Handle to one subscription. Copyable; Disconnect() is idempotent.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalStateBase> state, std::weak_ptr<detail::SlotBase> slot)
      : state_(std::move(state)), slot_(std::move(slot)) {}

  void Disconnect() {
    auto state = state_.lock();
    auto slot = slot_.lock();
    if (state && slot) state->Remove(slot.get());
    state_.reset();
    slot_.reset();
  }
  bool Connected() const { return !state_.expired() && !slot_.expired(); }

 private:
  std::weak_ptr<detail::SignalStateBase> state_;
  std::weak_ptr<detail::SlotBase> slot_;
};

// Disconnects on destruction and on reassignment. Move-only.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit on purpose
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.Disconnect(); }

  void Disconnect() { connection_.Disconnect(); }
  bool Connected() const { return connection_.Connected(); }
  // Gives up ownership without disconnecting.
  Connection Release() { return std::exchange(connection_, {}); }

 private:
  Connection connection_;
};

// Holds many scoped connections; clearing or destroying it disconnects them all.
class ConnectionBag {
 public:
  void Add(Connection c) { connections_.emplace_back(std::move(c)); }
  ConnectionBag& operator+=(Connection c) {
    Add(std::move(c));
    return *this;
  }
  void Clear() { connections_.clear(); }
  bool Empty() const { return connections_.empty(); }

 private:
  std::vector<ScopedConnection> connections_;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  [[nodiscard]] Connection Connect(Handler handler) {
    auto slot = std::make_shared<Slot>(std::move(handler));
    state_->slots.push_back(slot);
    return Connection(state_, slot);
  }

  // Calls every handler connected when the raise starts, in subscription order.
  template <class... A>
  void Raise(A&&... args) const {
    if (state_->slots.empty()) return;
    const auto snapshot = state_->slots;
    for (const auto& slot : snapshot) slot->handler(args...);
  }
  template <class... A>
  void operator()(A&&... args) const {
    Raise(std::forward<A>(args)...);
  }

  std::size_t HandlerCount() const { return state_->slots.size(); }
  void DisconnectAll() { state_->slots.clear(); }

 private:
  struct Slot : detail::SlotBase {
    explicit Slot(Handler h) : handler(std::move(h)) {}
    Handler handler;
  };
  struct State : detail::SignalStateBase {
    std::vector<std::shared_ptr<Slot>> slots;
    void Remove(const detail::SlotBase* slot) override {
      std::erase_if(slots, [slot](const auto& s) { return s.get() == slot; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
