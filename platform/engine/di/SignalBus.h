#pragma once
// Typed, synchronous signals between services that do not know each other (the service menu firing
// "start this level" at whatever gameplay scene is live).
//
// A signal is a plain struct type. It must be declared before it is fired or subscribed to; an
// undeclared signal is a programming error (ContainerError). Firing runs every subscriber at once,
// on the caller's thread (the main thread), in subscription order over a snapshot. Firing a signal
// nobody listens to does nothing but write a log line. Containers subscribe their bound handlers with
// Container::BindSignal, and those subscriptions end when that container is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Signal.h"
#include "engine/di/ContainerError.h"
#include "engine/di/TypeName.h"

namespace engine {

// One hub per container that declares signals; usually the project container's.
class SignalBus {
 public:
  // Makes S known to this bus. Declaring twice is harmless.
  template <class S>
  void DeclareSignal() {
    channels_.try_emplace(typeid(S), std::make_shared<Channel<S>>());
  }

  template <class S>
  bool IsDeclared() const {
    return channels_.count(typeid(S)) != 0;
  }

  // Handler takes `const S&` or nothing. Throws ContainerError when S is not declared.
  template <class S, class F>
  [[nodiscard]] Connection Subscribe(F&& handler) {
    auto& signal = ChannelOf<S>().signal;
    if constexpr (std::is_invocable_v<F&, const S&>) {
      return signal.Connect(std::forward<F>(handler));
    } else {
      static_assert(std::is_invocable_v<F&>, "a signal handler takes `const S&` or no argument");
      return signal.Connect([h = std::forward<F>(handler)](const S&) mutable { h(); });
    }
  }

  // Runs every subscriber with the value. Throws ContainerError when S is not declared.
  template <class S>
  void Fire(const S& value) {
    auto& signal = ChannelOf<S>().signal;
    if (signal.HandlerCount() == 0) {
      LogUnheard(TypeName<S>());
      return;
    }
    signal.Raise(value);
  }

  template <class S>
  void Fire() {
    Fire(S{});
  }

  template <class S>
  std::size_t SubscriberCount() const {
    auto it = channels_.find(typeid(S));
    return it == channels_.end() ? 0 : static_cast<const Channel<S>&>(*it->second).signal.HandlerCount();
  }

 private:
  struct ChannelBase {
    virtual ~ChannelBase() = default;
  };
  template <class S>
  struct Channel : ChannelBase {
    Signal<const S&> signal;
  };

  template <class S>
  Channel<S>& ChannelOf() {
    auto it = channels_.find(typeid(S));
    if (it == channels_.end()) ThrowUndeclared(TypeName<S>());
    return static_cast<Channel<S>&>(*it->second);
  }

  static void LogUnheard(const std::string& signalName);
  [[noreturn]] static void ThrowUndeclared(const std::string& signalName);

  std::unordered_map<std::type_index, std::shared_ptr<ChannelBase>> channels_;
};

}  // namespace engine
