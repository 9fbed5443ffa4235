#pragma once
// Polls the engine's input in every frame's Components phase. The primary pointer is the left mouse
// button or the first touch; a mouse press and release within one frame count as the press only
// (the release is an "otherwise"), so a world press then stays in process until the next release.

#include <functional>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "ui/IUserInputService.h"

namespace BW::Services::InputService {

class UserInputService final : public IUserInputService {
 public:
  // pointerOverUi: the UI event system's test for a screen point (null: nothing on screen takes it).
  UserInputService(const engine::Input& input, std::function<bool(glm::vec2)> pointerOverUi, engine::FrameLoop& loop);

  glm::vec2 CurrentPos() const override;
  glm::vec2 StartPos() const override { return startPos_; }
  bool IsWorldTapInProcess() const override { return isWorldTapInProcess_; }

  // Ends the polling.
  void Dispose() { ticker_.Disconnect(); }

  // One frame's rules; the loop calls it.
  void Poll();

 private:
  const engine::Input& input_;
  std::function<bool(glm::vec2)> pointerOverUi_;
  glm::vec2 startPos_{0};
  bool isWorldTapInProcess_ = false;
  engine::ScopedConnection ticker_;
};

}  // namespace BW::Services::InputService
