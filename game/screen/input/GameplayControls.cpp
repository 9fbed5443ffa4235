#include "screen/input/GameplayControls.h"

#include <cmath>

namespace BW::Screen {

using engine::KeyCode;
using engine::TouchPhase;
using Gameplay::GridVector;

void GameplayControls::Move(GridVector direction) {
  if (gameModel_ && !gameModel_->IsAnyBallMoving()) gameModel_->MoveBall(direction);
}

void GameplayControls::Update(const engine::FrameTime&) {
  if (!services_.input) return;
  ReadKeys(*services_.input);
  ReadTouch(*services_.input);
}

void GameplayControls::ReadKeys(const engine::Input& input) {
  static constexpr struct {
    KeyCode key;
    GridVector direction;
  } kKeys[] = {{KeyCode::W, GridVector::Up},    {KeyCode::S, GridVector::Down},     {KeyCode::A, GridVector::Left},
               {KeyCode::D, GridVector::Right}, {KeyCode::Up, GridVector::Up},      {KeyCode::Down, GridVector::Down},
               // A desktop keyboard's arrows, after the letters.
               {KeyCode::Left, GridVector::Left}, {KeyCode::Right, GridVector::Right}};
  for (const auto& k : kKeys) {
    if (input.GetKeyDown(k.key)) {
      Move(k.direction);
      return;
    }
  }
}

void GameplayControls::ReadTouch(const engine::Input& input) {
  const std::optional<engine::Touch> touch = input.FirstTouch();
  if (!touch) return;
  switch (touch->phase) {
    case TouchPhase::Began:
      // A touch on the UI belongs to the UI; measuring a later release from an older start would
      // turn a button tap into a move.
      if (services_.pointerOverUi && services_.pointerOverUi(touch->position)) touchStart_.reset();
      else touchStart_ = touch->position;
      return;
    case TouchPhase::Canceled:
      touchStart_.reset();
      return;
    case TouchPhase::Ended:
      if (touchStart_) ProcessSwipe(touch->position, kMinSwipeEndDistanceInches);
      touchStart_.reset();
      return;
    case TouchPhase::Moved:
      if (touchStart_) ProcessSwipe(touch->position, kMinSwipeMoveDistanceInches);
      return;
    case TouchPhase::Stationary:
      // Measured again it would give what the last frame gave: every swipe processed moves the
      // start to where the pointer is.
      return;
  }
}

void GameplayControls::ProcessSwipe(glm::vec2 position, float thresholdInches) {
  const glm::vec2 d = position - *touchStart_;
  // A finger that has not moved never makes a move, whatever the density.
  if (d.x == 0 && d.y == 0) return;
  if (std::max(std::abs(d.x), std::abs(d.y)) / Dpi() < thresholdInches) return;
  const GridVector direction = std::abs(d.x) > std::abs(d.y) ? GridVector{d.x > 0 ? 1 : -1, 0}
                                                             : GridVector{0, d.y > 0 ? 1 : -1};
  Move(direction);
  touchStart_ = position;
}

float GameplayControls::Dpi() const {
  return services_.screen ? services_.screen->Dpi() : engine::kFallbackDpi;
}

}  // namespace BW::Screen
