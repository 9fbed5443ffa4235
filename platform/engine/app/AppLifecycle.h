#pragma once
// The application's state as the window sees it: focus, pause (minimised or hidden) and quit.
// Front ends report changes; the game listens. Each signal is raised only on a real change.
// FrameRate settings live here too, since the boot sets them from the display it runs on.

#include "engine/app/FramePacer.h"
#include "engine/core/Signal.h"

namespace engine {

class AppLifecycle {
 public:
  Signal<bool> FocusChanged;  // true: gained focus
  Signal<bool> PauseChanged;  // true: paused (the game should save and stop its clocks)
  Signal<> QuitRequested;

  bool HasFocus() const { return focus_; }
  bool IsPaused() const { return paused_; }
  bool IsQuitRequested() const { return quit_; }

  void SetFocus(bool focus);
  void SetPaused(bool paused);
  void RequestQuit();

  // The display's refresh rate in Hz as the front end reports it; 60 when unknown.
  int RefreshRate() const { return refreshRate_ > 0 ? refreshRate_ : 60; }
  void SetRefreshRate(int hz) { refreshRate_ = hz; }
  void SetTargetFrameRate(int fps) { pacer_.SetTargetFrameRate(fps); }
  int TargetFrameRate() const { return pacer_.TargetFrameRate(); }
  FramePacer& Pacer() { return pacer_; }

 private:
  bool focus_ = true;
  bool paused_ = false;
  bool quit_ = false;
  int refreshRate_ = 0;
  FramePacer pacer_;
};

}  // namespace engine
