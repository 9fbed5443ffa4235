#pragma once
// A value that tells its subscribers when it changes (a reactive property).

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Signal.h"
#include "engine/reactive/Observable.h"

namespace engine {

// The read side that services hand to views: they may watch the value, never set it.
template <class T>
class IReadOnlyObservableValue {
 public:
  virtual ~IReadOnlyObservableValue() = default;
  virtual const T& Value() const = 0;
  // Calls `handler` with the current value at once, then with every new value, in subscription order.
  [[nodiscard]] virtual Connection Subscribe(std::function<void(const T&)> handler) const = 0;
  // The same as a stream: the current value on subscription, then every change; it never ends.
  virtual Observable<T> AsObservable() const = 0;
};

// Holds one T. SetValue stores first and notifies after, and only when the value differs (T's ==).
// Subscribers are called in subscription order over a snapshot, like Signal. Not copyable.
template <class T>
class ObservableValue final : public IReadOnlyObservableValue<T> {
 public:
  ObservableValue() : state_(std::make_shared<State>()) {}
  explicit ObservableValue(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;

  const T& Value() const override { return state_->value; }

  // Stores `value`; subscribers hear of it only when it differs from the value held before.
  void SetValue(T value) {
    if (state_->value == value) return;
    state_->value = std::move(value);
    state_->changed.Raise(state_->value);
  }
  // Stores and notifies even when the value is the same.
  void SetValueAndForceNotify(T value) {
    state_->value = std::move(value);
    state_->changed.Raise(state_->value);
  }

  [[nodiscard]] Connection Subscribe(std::function<void(const T&)> handler) const override {
    return Subscribe(state_, std::move(handler));
  }
  // Changes only, without the current value first.
  [[nodiscard]] Connection SubscribeToChanges(std::function<void(const T&)> handler) const {
    return state_->changed.Connect(std::move(handler));
  }

  Observable<T> AsObservable() const override {
    return Observable<T>([state = state_](Observer<T> observer) {
      auto sink = std::make_shared<detail::Sink<T>>(std::move(observer));
      return Subscribe(state, [sink](const T& value) { sink->Next(value); });
    });
  }

 private:
  struct State {
    State() = default;
    explicit State(T v) : value(std::move(v)) {}
    T value{};
    Signal<const T&> changed;
  };

  static Connection Subscribe(const std::shared_ptr<State>& state, std::function<void(const T&)> handler) {
    // Connected before the first call, so a change the handler itself makes then (a clamp, a reset)
    // reaches it too; the copy keeps the value it is told stable while that happens.
    const T current = state->value;
    Connection connection = state->changed.Connect(handler);
    try {
      handler(current);
    } catch (...) {
      connection.Disconnect();
      throw;
    }
    return connection;
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
