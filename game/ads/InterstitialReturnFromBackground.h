#pragma once
// Asks for an interstitial each time the app gains focus after having been paused. The request goes
// straight to the controller, not through the game's ads service, so the placement's own last-show
// time is not recorded; the controller's cooldowns still apply. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace engine {
class AppLifecycle;
}

namespace BW::Ads {

class IAdsController;

class InterstitialReturnFromBackground {
 public:
  // Listens to `lifecycle` when one is given.
  InterstitialReturnFromBackground(std::shared_ptr<IAdsController> controller, std::string placement,
                                   engine::AppLifecycle* lifecycle = nullptr);

  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focus);

 private:
  std::shared_ptr<IAdsController> controller_;
  std::string placement_;
  bool wasPaused_ = false;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Ads
