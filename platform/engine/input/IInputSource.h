#pragma once
// Where a frame's input events come from: the window's event queue or a headless script. The app
// shell calls Input::BeginFrame() and then Pump() once at the start of every frame.

#include "engine/input/Input.h"

namespace engine {

class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // Feeds this frame's events into `input`.
  virtual void Pump(Input& input) = 0;
};

}  // namespace engine
