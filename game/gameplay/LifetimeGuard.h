#pragma once
// Ties a callback to its owner's life. A signal or frame phase already under way keeps calling
// the handlers it started with, even ones disconnected since, so an owner destroyed by an earlier
// handler of the same raise (a level closed by the task that ends its pause) would still be
// called. A guarded handler asks its owner's token first; the token outlives the owner.

#include <utility>

#include "engine/async/Cancellation.h"

namespace BW::Gameplay {

// `handler` runs only while `token` is not cancelled; owners cancel it in Dispose or their
// destructor, before anything the handler reaches is gone.
template <class Handler>
auto WhileAlive(engine::CancellationToken token, Handler handler) {
  return [token = std::move(token), handler = std::move(handler)](auto&&... args) {
    if (!token.IsCancellationRequested()) handler(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace BW::Gameplay
