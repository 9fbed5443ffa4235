#pragma once
// Turns the player's W/A/S/D keys and swipes into moves of the level in play. Every frame the
// keys come first (W, S, A, D in that order, at most one move a frame), then the first touch, or
// the left mouse button where there is no touch screen. A swipe is measured in inches of screen:
// it moves the ball once it is 0.2 in long at release, or 0.4 in while the finger is still down,
// along its longer axis (a perfect diagonal counts as vertical); a continued drag can move again
// after another 0.4 in. A move asked for while any ball slides is dropped, not kept for later.
//
// Holds no state but where the current swipe began or last moved. A touch that begins over the UI
// is never a swipe, and neither it nor a cancelled touch leaves an older start behind to be
// measured from. The UI is asked only when a touch begins: a swipe that ends over a button still
// moves the ball.

#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Component.h"
#include "gameplay/IGameModel.h"

namespace BW::Screen {

class GameplayControls : public engine::Component {
 public:
  static constexpr float kMinSwipeEndDistanceInches = 0.2f;
  static constexpr float kMinSwipeMoveDistanceInches = 0.4f;

  struct Services {
    const engine::Input* input = nullptr;    // null: nothing is read
    const engine::Screen* screen = nullptr;  // its density; null: engine::kFallbackDpi
    std::function<bool(glm::vec2)> pointerOverUi;  // null: nothing on screen takes the pointer
  };

  explicit GameplayControls(Services services) : services_(std::move(services)) {}

  // The model that receives the moves; every level start hands over its own (null: none).
  void Init(Gameplay::IGameModel* model) { gameModel_ = model; }
  Gameplay::IGameModel* Model() const { return gameModel_; }

  // Moves the balls unless one of them is still sliding.
  void Move(Gameplay::GridVector direction);

  // Where the current swipe is measured from; none while no swipe is in progress.
  std::optional<glm::vec2> TouchStart() const { return touchStart_; }

 protected:
  void Update(const engine::FrameTime& time) override;

 private:
  void ReadKeys(const engine::Input& input);
  void ReadTouch(const engine::Input& input);
  void ProcessSwipe(glm::vec2 position, float thresholdInches);
  float Dpi() const;

  Services services_;
  Gameplay::IGameModel* gameModel_ = nullptr;
  std::optional<glm::vec2> touchStart_;
};

}  // namespace BW::Screen
