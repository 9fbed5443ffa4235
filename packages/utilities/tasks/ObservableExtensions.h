#pragma once
// Stream helpers for views and timers.

#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/reactive/EveryFrame.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Ref.h"

namespace BW::Utilities {

// The values of source that arrive while the latest value of pause is false (false until pause first
// emits). Values during a pause are dropped, not held back. Ends with source; an error of either
// stream is passed on.
template <class T>
engine::Observable<T> WithPause(const engine::Observable<T>& source, const engine::Observable<bool>& pause) {
  return source
      .WithLatestFrom(pause.StartWith(false), [](const T& value, bool paused) { return std::pair<T, bool>(value, paused); })
      .Where([](const std::pair<T, bool>& item) { return !item.second; })
      .Select([](const std::pair<T, bool>& item) { return item.first; });
}

// Every frame (Components phase, from the next frame on) reads selector(*source) and calls action
// with the first value and then with each value that differs from the previous one. The watch ends
// when the connection is dropped or the scene object is freed.
template <class S, class Selector, class Action>
[[nodiscard]] engine::Connection SubscribeToPropertyDistinct(engine::FrameLoop& loop, engine::Ref<S> source,
                                                            Selector selector, Action action) {
  return engine::WatchDistinct(loop, [source = std::move(source)] { return source.Get(); }, std::move(selector),
                               std::move(action));
}

}  // namespace BW::Utilities
