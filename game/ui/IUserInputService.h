#pragma once
// The primary pointer and the back button as events, once per frame. A press that begins over the
// UI raises only OnTap and, at its release, OnTapReleased; one that begins on the game world also
// raises OnWorldTap and OnWorldTapReleased. The back button (Escape) is handled before the pointer.

#include <glm/vec2.hpp>

#include "engine/core/Signal.h"

namespace BW::Services::InputService {

class IUserInputService {
 public:
  virtual ~IUserInputService() = default;

  // Screen pixels, origin at the bottom-left.
  virtual glm::vec2 CurrentPos() const = 0;
  // Where the last press happened.
  virtual glm::vec2 StartPos() const = 0;
  glm::vec2 Shift() const { return CurrentPos() - StartPos(); }
  // From a press that began outside the UI until the next release.
  virtual bool IsWorldTapInProcess() const = 0;

  engine::Signal<> OnTap;
  engine::Signal<> OnWorldTap;
  engine::Signal<> OnTapReleased;
  engine::Signal<> OnWorldTapReleased;
  engine::Signal<> OnNativeExitButtonPressed;
};

}  // namespace BW::Services::InputService
