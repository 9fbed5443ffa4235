#pragma once
// Headless input: events scheduled by frame number, fed at the start of that frame. Scripts for
// tests and scripted play ("swipe right on frame 10") stay exact because the clock is stepped.

#include <map>
#include <vector>

#include "engine/input/IInputSource.h"

namespace engine {

class ScriptedInputSource final : public IInputSource {
 public:
  // Queues an event for the given frame (0 is the first pumped frame).
  void At(long frame, InputEvent event) { script_[frame].push_back(std::move(event)); }
  // A key press on `frame` released on the next one.
  void Tap(long frame, KeyCode key);
  // A touch from `from` to `to` over `frames` frames (at least 1), lifted on the frame after.
  void Swipe(long frame, glm::vec2 from, glm::vec2 to, int frames, int finger = 0);

  void Pump(Input& input) override;
  long Frame() const { return frame_; }
  bool Finished() const { return script_.empty() || script_.rbegin()->first < frame_; }

 private:
  std::map<long, std::vector<InputEvent>> script_;
  long frame_ = 0;
};

}  // namespace engine
