#include "engine/app/AppLifecycle.h"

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

}  // namespace engine
