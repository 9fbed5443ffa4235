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
  double RefreshRate() const { return refreshRate_ > 0 ? refreshRate_ : 60.0; }
  void SetRefreshRate(double hz) { refreshRate_ = hz; }
  // Vertical sync: 0 (the default) leaves pacing to the pacer; 1 or more waits for that many
  // display refreshes per frame. The window applies a change before its next frame.
  int VSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
  // The boot's rule: fast displays (above 91 Hz) run at 60 to save battery, slower ones at their
  // rate truncated (59.94 Hz gives 59); an unknown rate counts as 60 Hz.
  static int FrameRateForDisplay(double refreshHz);
  // Switches vsync off and sets the target from the reported refresh rate; returns the rate chosen.
  int ConfigureFrameRateFromDisplay();
  void SetTargetFrameRate(int fps) { pacer_.SetTargetFrameRate(fps); }
  int TargetFrameRate() const { return pacer_.TargetFrameRate(); }
  FramePacer& Pacer() { return pacer_; }

 private:
  bool focus_ = true;
  bool paused_ = false;
  bool quit_ = false;
  double refreshRate_ = 0;
  int vSyncCount_ = 0;
  FramePacer pacer_;
};

}  // namespace engine
