#pragma once
// A small push-based stream library: the few operators the game composes (StartWith, Where, Select,
// WithLatestFrom, DistinctUntilChanged) over cold Observables and hot Subjects.
//
// Protocol: a stream delivers any number of values, then at most one of error or completion, and nothing
// after that. Everything runs synchronously on the caller's thread (the main thread). Subscribe returns
// an engine::Connection, so subscriptions go into ScopedConnection or ConnectionBag like signal
// connections; disconnecting stops delivery at once, even in the middle of a subject's fan-out. An error
// that reaches a subscriber without an error handler is logged, never thrown. An operator whose function
// throws ends its stream with that error.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

// The three callbacks of one subscriber; any may be empty.
template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;
};

namespace detail {

// Logs an error no subscriber handles.
void LogUnhandledStreamError(std::exception_ptr error);

// A subscription made of others. Whatever delivers values holds it strongly; the Connection handed out
// holds it weakly, and disconnecting it ends every part once.
struct CompositeSubscription : SignalStateBase, SlotBase {
  std::vector<Connection> parts;
  bool disposed = false;

  void Remove(const SlotBase*) override { Dispose(); }
  void Dispose() {
    if (disposed) return;
    disposed = true;
    auto taken = std::move(parts);
    for (auto& part : taken) part.Disconnect();
  }
  static Connection Handle(const std::shared_ptr<CompositeSubscription>& self) { return Connection(self, self); }
};

// Enforces the protocol towards one downstream observer: nothing after the end.
template <class T>
class Sink {
 public:
  explicit Sink(Observer<T> observer) : observer_(std::move(observer)) {}
  void Next(const T& value) {
    if (!stopped_ && observer_.onNext) observer_.onNext(value);
  }
  void Error(std::exception_ptr error) {
    if (stopped_) return;
    stopped_ = true;
    if (observer_.onError) {
      observer_.onError(error);
    } else {
      LogUnhandledStreamError(error);
    }
  }
  void Completed() {
    if (stopped_) return;
    stopped_ = true;
    if (observer_.onCompleted) observer_.onCompleted();
  }
  bool Stopped() const { return stopped_; }

 private:
  Observer<T> observer_;
  bool stopped_ = false;
};

}  // namespace detail

// A recipe for a stream: each Subscribe runs it anew for that subscriber. Cheap to copy.
template <class T>
class Observable {
 public:
  using SubscribeFunction = std::function<Connection(Observer<T>)>;

  // A stream that never emits and never ends.
  Observable() = default;
  // `subscribe` wires one observer to the source and returns what ends that wiring.
  explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

  [[nodiscard]] Connection Subscribe(Observer<T> observer) const {
    if (!subscribe_) return {};
    return subscribe_(std::move(observer));
  }
  [[nodiscard]] Connection Subscribe(std::function<void(const T&)> onNext,
                                     std::function<void(std::exception_ptr)> onError = {},
                                     std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

  // Emits `first` to each subscriber as it subscribes, then the source.
  Observable StartWith(T first) const {
    return Observable([source = *this, first = std::move(first)](Observer<T> observer) {
      auto sink = std::make_shared<detail::Sink<T>>(std::move(observer));
      sink->Next(first);
      return source.Subscribe(Forward(sink));
    });
  }

  // Only the values for which `predicate(value)` is true.
  template <class P>
  Observable Where(P predicate) const {
    return Map<T>([predicate = std::move(predicate)](const T& value, detail::Sink<T>& sink) mutable {
      if (predicate(value)) sink.Next(value);
    });
  }

  // Each value mapped through `selector`.
  template <class F, class R = std::decay_t<std::invoke_result_t<F&, const T&>>>
  Observable<R> Select(F selector) const {
    return Map<R>([selector = std::move(selector)](const T& value, detail::Sink<R>& sink) mutable {
      sink.Next(selector(value));
    });
  }

  // Skips a value equal (T's ==) to the one before it; the first always passes.
  Observable DistinctUntilChanged() const {
    return Observable([source = *this](Observer<T> observer) {
      auto sink = std::make_shared<detail::Sink<T>>(std::move(observer));
      auto last = std::make_shared<std::optional<T>>();
      return source.Subscribe(Observer<T>{
          [sink, last](const T& value) {
            if (*last && **last == value) return;
            *last = value;
            sink->Next(value);
          },
          [sink](std::exception_ptr e) { sink->Error(e); }, [sink] { sink->Completed(); }});
    });
  }

  // Only this stream drives the output: each of its values is combined with the latest value of
  // `other`, and dropped while `other` has not emitted yet. A change of `other` alone emits nothing.
  // Ends when this stream ends; an error of either stream is passed on and ends it.
  template <class U, class F, class R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>
  Observable<R> WithLatestFrom(Observable<U> other, F combine) const {
    return Observable<R>([source = *this, other = std::move(other),
                          combine = std::move(combine)](Observer<R> observer) mutable {
      struct State : detail::CompositeSubscription {
        explicit State(Observer<R> o, F f) : sink(std::move(o)), combine(std::move(f)) {}
        detail::Sink<R> sink;
        F combine;
        std::optional<U> latest;
      };
      auto state = std::make_shared<State>(std::move(observer), combine);
      // The other stream first, so a value it gives on subscription is there for the source's first.
      state->parts.push_back(other.Subscribe(Observer<U>{
          [state](const U& value) { state->latest = value; },
          [state](std::exception_ptr e) {
            state->sink.Error(e);
            state->Dispose();
          },
          {}}));
      if (state->disposed) return Connection{};
      state->parts.push_back(source.Subscribe(Observer<T>{
          [state](const T& value) {
            if (!state->latest || state->disposed) return;
            try {
              state->sink.Next(state->combine(value, *state->latest));
            } catch (...) {
              state->sink.Error(std::current_exception());
              state->Dispose();
            }
          },
          [state](std::exception_ptr e) {
            state->sink.Error(e);
            state->Dispose();
          },
          [state] {
            state->sink.Completed();
            state->Dispose();
          }}));
      if (state->disposed) return Connection{};
      return detail::CompositeSubscription::Handle(state);
    });
  }

 private:
  template <class R>
  static Observer<R> Forward(const std::shared_ptr<detail::Sink<R>>& sink) {
    return Observer<R>{[sink](const R& v) { sink->Next(v); }, [sink](std::exception_ptr e) { sink->Error(e); },
                       [sink] { sink->Completed(); }};
  }

  // The shared shape of Where and Select: `step(value, sink)` per value; a throw becomes the error.
  template <class R, class Step>
  Observable<R> Map(Step step) const {
    return Observable<R>([source = *this, step = std::move(step)](Observer<R> observer) {
      auto sink = std::make_shared<detail::Sink<R>>(std::move(observer));
      return source.Subscribe(Observer<T>{
          [sink, step](const T& value) mutable {
            if (sink->Stopped()) return;
            try {
              step(value, *sink);
            } catch (...) {
              sink->Error(std::current_exception());
            }
          },
          [sink](std::exception_ptr e) { sink->Error(e); }, [sink] { sink->Completed(); }});
    });
  }

  SubscribeFunction subscribe_;
};

}  // namespace engine
