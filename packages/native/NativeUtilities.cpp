/*
 * Makes the one shim on first use and refuses factory changes from then on: the once flag lets the
 * making complete a single time, while the mutex orders it against SetFactory.
 */
#include "native/NativeUtilities.h"

#include <mutex>

#include "native/DesktopShim.h"

namespace BW::Native {
namespace {

struct Lazy {
  std::mutex mutex;
  NativeUtilities::Factory factory;
  std::once_flag once;
  std::shared_ptr<INativeShim> instance;
  bool made = false;
};

Lazy& State() {
  static Lazy state;
  return state;
}

}  // namespace

bool NativeUtilities::SetFactory(Factory factory) {
  Lazy& state = State();
  const std::lock_guard lock(state.mutex);
  if (state.made) return false;
  state.factory = std::move(factory);
  return true;
}

const std::shared_ptr<INativeShim>& NativeUtilities::Instance() {
  Lazy& state = State();
  std::call_once(state.once, [&state] {
    // Held while the factory runs, so a factory must not call SetFactory or Instance itself.
    const std::lock_guard lock(state.mutex);
    state.instance = state.factory ? state.factory() : nullptr;
    if (!state.instance) {
      state.instance = std::make_shared<DesktopShim>(DesktopShim::Settings{});
    }
    state.made = true;
  });
  return state.instance;
}

}  // namespace BW::Native
