#pragma once
// Deep links into the running game: the one the program was launched with (--open-url) and those
// that arrive while it runs (the link socket, the companion app). Links reach listeners on the main
// thread, in arrival order, through LinkActivated; AbsoluteUrl() is the latest one ("" when none),
// so code that starts late can still read the launch link.
//
// Outside input: a link that is empty, too long, has control characters or no scheme is dropped
// with a warning and never reaches the game.

#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine {

class DeepLinks {
 public:
  Signal<const std::string&> LinkActivated;

  const std::string& AbsoluteUrl() const { return absoluteUrl_; }
  // Records the launch link without raising (nobody listens yet).
  bool SetLaunchUrl(std::string_view url);
  // Delivers a link that arrived while running. Main thread only. Returns whether it was accepted.
  bool Deliver(std::string_view url);

  static bool IsAcceptable(std::string_view url);

 private:
  std::string absoluteUrl_;
};

}  // namespace engine
