#pragma once
// A hot stream that code pushes values into (OnNext), shared by all its subscribers.

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/reactive/Observable.h"

namespace engine {

// Fans values out to its subscribers in subscription order, over a snapshot taken at each push: a
// subscriber added during a push waits for the next one; one removed during it gets nothing more.
// After OnError or OnCompleted it is finished: later pushes are ignored and a late subscriber gets the
// same ending at once. Not copyable; AsObservable() hands out views that share it.
template <class T>
class Subject {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) {
    if (state_->finished) return;
    const auto snapshot = state_->slots;
    for (const auto& slot : snapshot) {
      if (!slot->removed) slot->sink.Next(value);
    }
  }
  void OnError(std::exception_ptr error) {
    Finish([&](detail::Sink<T>& sink) { sink.Error(error); }, error);
  }
  void OnCompleted() {
    Finish([](detail::Sink<T>& sink) { sink.Completed(); }, nullptr);
  }

  bool HasObservers() const { return !state_->slots.empty(); }
  bool IsFinished() const { return state_->finished; }

  Observable<T> AsObservable() const {
    return Observable<T>([state = state_](Observer<T> observer) { return Subscribe(state, std::move(observer)); });
  }
  [[nodiscard]] Connection Subscribe(Observer<T> observer) const { return Subscribe(state_, std::move(observer)); }
  [[nodiscard]] Connection Subscribe(std::function<void(const T&)> onNext,
                                     std::function<void(std::exception_ptr)> onError = {},
                                     std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

 private:
  struct Slot : detail::SlotBase {
    explicit Slot(Observer<T> o) : sink(std::move(o)) {}
    detail::Sink<T> sink;
    bool removed = false;
  };
  struct State : detail::SignalStateBase {
    std::vector<std::shared_ptr<Slot>> slots;
    bool finished = false;
    std::exception_ptr error;
    void Remove(const detail::SlotBase* slot) override {
      std::erase_if(slots, [&](const std::shared_ptr<Slot>& s) {
        if (s.get() != slot) return false;
        s->removed = true;
        return true;
      });
    }
  };

  static Connection Subscribe(const std::shared_ptr<State>& state, Observer<T> observer) {
    if (state->finished) {
      detail::Sink<T> sink(std::move(observer));
      if (state->error) {
        sink.Error(state->error);
      } else {
        sink.Completed();
      }
      return {};
    }
    auto slot = std::make_shared<Slot>(std::move(observer));
    state->slots.push_back(slot);
    return Connection(state, slot);
  }

  template <class End>
  void Finish(End end, std::exception_ptr error) {
    if (state_->finished) return;
    state_->finished = true;
    state_->error = error;
    const auto snapshot = std::exchange(state_->slots, {});
    for (const auto& slot : snapshot) {
      if (!slot->removed) end(slot->sink);
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
