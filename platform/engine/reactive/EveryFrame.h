#pragma once
// Per-frame work as subscriptions: polling a value once per frame, for state with no change event.
// Everything here runs in the Components phase of the frame loop, on the main thread.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/reactive/Observable.h"

namespace engine {

// Runs `step(frameTime)` every frame from the next one on, until it returns false or the returned
// connection is disconnected (also from inside step).
template <class Step>
[[nodiscard]] Connection EachFrameWhile(FrameLoop& loop, Step step) {
  auto subscription = std::make_shared<detail::CompositeSubscription>();
  subscription->parts.push_back(loop.AddTicker(
      FramePhase::Components, [subscription, step = std::move(step)](const FrameTime& time) mutable {
        // A ticker stopped earlier in this frame is still in the phase's snapshot.
        if (subscription->disposed) return;
        if (!step(time)) subscription->Dispose();
      }));
  return detail::CompositeSubscription::Handle(subscription);
}

// Emits `selector()` every frame from the next one on. Never ends; a throw ends it with that error.
template <class F, class T = std::decay_t<std::invoke_result_t<F&>>>
Observable<T> EveryFrame(FrameLoop& loop, F selector) {
  return Observable<T>([&loop, selector = std::move(selector)](Observer<T> observer) {
    auto sink = std::make_shared<detail::Sink<T>>(std::move(observer));
    return EachFrameWhile(loop, [sink, selector](const FrameTime&) mutable {
      try {
        sink->Next(selector());
      } catch (...) {
        sink->Error(std::current_exception());
      }
      return !sink->Stopped();
    });
  });
}

// Every frame, evaluates `selector(*locate())` and calls `action` with the first value and then with
// each value that differs from the one before (the type's ==). `locate()` gives a pointer-like handle
// to the watched object, null once it is gone, which ends the watch (checked before each evaluation);
// so does disconnecting the returned connection.
template <class Locate, class Selector, class Action>
[[nodiscard]] Connection WatchDistinct(FrameLoop& loop, Locate locate, Selector selector, Action action) {
  using T = std::decay_t<decltype(selector(*locate()))>;
  return EachFrameWhile(loop, [locate = std::move(locate), selector = std::move(selector),
                               action = std::move(action), last = std::optional<T>()](const FrameTime&) mutable {
    auto alive = locate();
    if (!alive) return false;
    T value = selector(*alive);
    if (last && *last == value) return true;
    last = std::move(value);
    action(*last);
    return true;
  });
}

// WatchDistinct over a shared object, ending when its last owner lets it go.
template <class S, class Selector, class Action>
[[nodiscard]] Connection SubscribeToPropertyDistinct(FrameLoop& loop, std::weak_ptr<S> source, Selector selector,
                                                     Action action) {
  return WatchDistinct(loop, [source = std::move(source)] { return source.lock(); }, std::move(selector),
                       std::move(action));
}

}  // namespace engine
