/*
 * Turns the engine's input state into tap and back signals, once per frame. A frame takes either
 * the press or the release branch, and isWorldTapInProcess_ carries over between frames that a
 * press began off the UI, so a later release can be reported as a world release.
 */
#include "ui/UserInputService.h"

namespace BW::Services::InputService {

UserInputService::UserInputService(const engine::Input& input, std::function<bool(glm::vec2)> pointerOverUi,
                                   engine::FrameLoop& loop)
    : input_(input), pointerOverUi_(std::move(pointerOverUi)) {
  ticker_ = loop.AddTicker(engine::FramePhase::Components, [this](const engine::FrameTime&) { Poll(); });
}

glm::vec2 UserInputService::CurrentPos() const {
  if (input_.TouchCount() > 0) return input_.GetTouch(0).position;
  return input_.MousePosition();
}

void UserInputService::Poll() {
  if (input_.BackPressed()) OnNativeExitButtonPressed.Raise();

  bool pressed = input_.GetMouseButtonDown(0);
  bool released = input_.GetMouseButtonUp(0);
  if (input_.TouchCount() > 0) {
    const engine::TouchPhase phase = input_.GetTouch(0).phase;
    pressed = pressed || phase == engine::TouchPhase::Began;
    released = released || phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
  }

  if (pressed) {
    // State is updated before the signals in this method: OnTap handlers can read the new start
    // position, and OnWorldTap handlers find the tap in process.
    startPos_ = CurrentPos();
    OnTap.Raise();
    if (pointerOverUi_ && pointerOverUi_(startPos_)) return;
    isWorldTapInProcess_ = true;
    OnWorldTap.Raise();
  } else if (released) {
    OnTapReleased.Raise();
    if (!isWorldTapInProcess_) return;
    isWorldTapInProcess_ = false;
    OnWorldTapReleased.Raise();
  }
}

}  // namespace BW::Services::InputService
