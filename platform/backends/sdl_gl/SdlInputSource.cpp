/*
 * Drains SDL's event queue on Pump and sorts each event in turn. Quit and window events go to the
 * lifecycle and end there; the others pass through the hook and, if it does not take them, become
 * engine InputEvents fed to the Input given to Pump. The order of the checks in Handle therefore
 * decides who sees an event. Mouse and finger positions arrive in different units and are both
 * brought to drawable pixels before they are fed.
 */
#include "backends/sdl_gl/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Keys outside the table become Unknown and are still fed. The Back key of Android devices
// (SDLK_AC_BACK) shares Escape, and the keypad's Enter shares Enter.
KeyCode MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return KeyCode::Unknown;
  }
}

// Buttons beyond these three give -1, which Handle drops.
int MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

SdlInputSource::SdlInputSource(SDL_Window* window, AppLifecycle& lifecycle) : window_(window), lifecycle_(lifecycle) {}

void SdlInputSource::Pump(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
}

void SdlInputSource::Handle(const SDL_Event& event, Input& input) {
  using Type = InputEvent::Type;
  // Quit and window events return before the hook runs, so a hook that takes events cannot hold
  // back a quit or a pause.
  if (event.type == SDL_QUIT) {
    lifecycle_.RequestQuit();
    return;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle_.SetFocus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        lifecycle_.SetFocus(false);
        input.ReleaseAll();  // keys released in another window never reach us
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        lifecycle_.SetPaused(true);
        input.ReleaseAll();  // while paused the window's events are not fed to the game's input
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED: lifecycle_.SetPaused(false); break;
      case SDL_WINDOWEVENT_CLOSE: lifecycle_.RequestQuit(); break;
      default: break;
    }
    return;
  }
  // Runs before the hook, so F1 toggles even while the hook takes keyboard events; the repeat
  // check keeps a held key from flipping it again and again. The event is not consumed here and
  // goes on to the hook.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat && debugToggle_) debugToggle_();
  if (hook_ && hook_(event)) return;

  // Asked anew for each event, so a resize or a change of pixel density needs no cached state to
  // be updated.
  int windowW = 1, windowH = 1, drawableW = 1, drawableH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
  // In a 540x960 window with a 1080x1920 drawable both scales are 2, so a click at (100, 50)
  // becomes (200, 1820). The max keeps a zero-sized window from dividing by zero.
  const float scaleX = static_cast<float>(drawableW) / static_cast<float>(std::max(windowW, 1));
  const float scaleY = static_cast<float>(drawableH) / static_cast<float>(std::max(windowH, 1));
  // Window points, top-left origin -> drawable pixels, bottom-left origin.
  const auto fromWindow = [&](float x, float y) { return glm::vec2(x * scaleX, static_cast<float>(drawableH) - y * scaleY); };
  // SDL gives finger positions as fractions of the window, so the drawable size applies directly:
  // y = 0.25 in a drawable 1920 high becomes 1440.
  const auto fromNormalized = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(drawableW), static_cast<float>(drawableH) * (1 - y));
  };

  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is dropped so a held key gives one KeyDown; repeated characters still arrive
      // as SDL_TEXTINPUT.
      if (!event.key.repeat) input.Feed(InputEvent::Key(Type::KeyDown, MapKey(event.key.keysym.sym)));
      break;
    case SDL_KEYUP: input.Feed(InputEvent::Key(Type::KeyUp, MapKey(event.key.keysym.sym))); break;
    case SDL_TEXTINPUT: input.Feed(InputEvent::Typed(event.text.text)); break;
    case SDL_MOUSEMOTION:
      // Moves carry button 0 whichever buttons are held.
      input.Feed(InputEvent::Pointer(Type::PointerMove, PointerDevice::Mouse, 0,
                                     fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                                     event.motion.which == SDL_TOUCH_MOUSEID));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = MapButton(event.button.button);
      if (button < 0) break;
      input.Feed(InputEvent::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp, PointerDevice::Mouse,
                                     button, fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                                     event.button.which == SDL_TOUCH_MOUSEID));
      break;
    }
    case SDL_MOUSEWHEEL:
      // Scrolled takes no synthetic mark, so a wheel event made from a touch is dropped here
      // instead of being passed on.
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      input.Feed(InputEvent::Scrolled({event.wheel.preciseX, event.wheel.preciseY}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Type type = event.type == SDL_FINGERDOWN ? Type::PointerDown : event.type == SDL_FINGERUP ? Type::PointerUp : Type::PointerMove;
      // The finger's id goes where the mouse passes its button, which keeps fingers that are down
      // together apart.
      input.Feed(InputEvent::Pointer(type, PointerDevice::Touch, static_cast<int>(event.tfinger.fingerId),
                                     fromNormalized(event.tfinger.x, event.tfinger.y), event.tfinger.touchId == SDL_MOUSE_TOUCHID));
      break;
    }
    default: break;
  }
}

}  // namespace engine
