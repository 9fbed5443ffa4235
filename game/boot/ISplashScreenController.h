#pragma once

namespace BW::Boot {

// The full-screen splash over the start-up: faded in when the boot begins, out (and then freed)
// once the game scene has started.
class ISplashScreenController {
 public:
  virtual ~ISplashScreenController() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace BW::Boot
