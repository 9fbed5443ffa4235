#pragma once
// Input from SDL's event queue, plus the window events the app lifecycle needs. Mouse events SDL
// makes from touches (and touches it makes from the mouse) are passed on marked synthetic, so the
// engine counts each finger once. Positions are converted to drawable pixels with the origin at the
// bottom-left. Every event also goes to the debug panel first; when the panel wants the mouse or
// keyboard, the game does not get it.

#include <functional>

#include "engine/app/AppLifecycle.h"
#include "engine/input/IInputSource.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlInputSource final : public IInputSource {
 public:
  using EventHook = std::function<bool(const SDL_Event&)>;  // true: the event was taken

  SdlInputSource(SDL_Window* window, AppLifecycle& lifecycle);
  // Sees every event before the game (the debug panel).
  void SetHook(EventHook hook) { hook_ = std::move(hook); }
  // Called on F1 (the debug panel's toggle).
  void SetDebugToggle(std::function<void()> toggle) { debugToggle_ = std::move(toggle); }

  void Pump(Input& input) override;

 private:
  void Handle(const SDL_Event& event, Input& input);

  SDL_Window* window_;
  AppLifecycle& lifecycle_;
  EventHook hook_;
  std::function<void()> debugToggle_;
};

}  // namespace engine
