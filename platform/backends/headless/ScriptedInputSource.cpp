/*
 * Builds a script of key and touch events keyed by frame number, and hands each frame's events to
 * Input, in the order they were queued, when Pump reaches that frame.
 */
#include "backends/headless/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::Tap(long frame, KeyCode key) {
  At(frame, InputEvent::Key(InputEvent::Type::KeyDown, key));
  At(frame + 1, InputEvent::Key(InputEvent::Type::KeyUp, key));
}

void ScriptedInputSource::Swipe(long frame, glm::vec2 from, glm::vec2 to, int frames, int finger) {
  using Type = InputEvent::Type;
  frames = std::max(frames, 1);
  At(frame, InputEvent::Pointer(Type::PointerDown, PointerDevice::Touch, finger, from));
  for (int i = 1; i <= frames; ++i) {
    // A swipe from x 0 to 100 over 4 frames, started on frame 10, moves to 25, 50, 75 and 100.
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    At(frame + i, InputEvent::Pointer(Type::PointerMove, PointerDevice::Touch, finger, from + (to - from) * t));
  }
  At(frame + frames + 1, InputEvent::Pointer(Type::PointerUp, PointerDevice::Touch, finger, to));
}

void ScriptedInputSource::Pump(Input& input) {
  if (auto it = script_.find(frame_); it != script_.end()) {
    for (const auto& e : it->second) input.Feed(e);
    script_.erase(it);
  }
  ++frame_;
}

}  // namespace engine
