/*
 * Holds the window's state and picks a frame rate for the display. Each setter stores the new
 * value before it raises its signal, so a handler that asks, or sets the same value again, sees
 * the change already made.
 */
#include "engine/app/AppLifecycle.h"

#include <cmath>

namespace engine {

void AppLifecycle::SetFocus(bool focus) {
  if (focus == focus_) return;
  focus_ = focus;
  FocusChanged(focus);
}

void AppLifecycle::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  PauseChanged(paused);
}

void AppLifecycle::RequestQuit() {
  if (quit_) return;
  quit_ = true;
  QuitRequested();
}

int AppLifecycle::FrameRateForDisplay(double refreshHz) {
  if (!std::isfinite(refreshHz) || refreshHz <= 0) return 60;
  if (refreshHz > 91.0) return 60;
  return static_cast<int>(refreshHz);
}

int AppLifecycle::ConfigureFrameRateFromDisplay() {
  SetVSyncCount(0);
  const int fps = FrameRateForDisplay(RefreshRate());
  SetTargetFrameRate(fps);
  return fps;
}

}  // namespace engine
