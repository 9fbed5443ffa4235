#include "screen/tiles/Key.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace BW::Screen {

void Key::CollectByBall(Gameplay::BallModel& ball, engine::Node& target) {
  if (ball_ || ended_) return;
  ball_ = &ball;
  target_ = target.GetRef();
  const auto& passed = ball.MovedThroughCells();
  const bool reached = std::find(passed.begin(), passed.end(), cellPosition_) != passed.end();
  if (!ball.IsMoveTweenActive() || reached) {
    Fly();
    return;
  }
  waitForBall_ += ball.MovedThroughCell.Connect([this](Gameplay::GridVector cell) {
    if (cell == cellPosition_) Fly();
  });
  // A slide that ends without reporting the cell must not leave the key behind.
  waitForBall_ += ball.MoveTweenFinished.Connect([this] { Fly(); });
}

void Key::Fly() {
  if (flying_ || ended_) return;
  waitForBall_.Clear();
  flying_ = true;
  engine::Node& node = GetNode();
  if (!camera_ || !flight_.timeline || !flight_.move) {
    engine::LogError("Key: no camera or flight to fly with; the key is taken off the field");
    Flown();
    EndFlight();
    GetScene().Destroy(node);
    return;
  }
  // The end point is where the counter is seen on screen, at the key's own depth from the camera.
  const glm::vec3 from = camera_->WorldToScreenPoint(node.Position());
  glm::vec2 targetScreen(from);
  if (engine::Node* target = target_.Get()) {
    if (target->GetComponentInParent<engine::RectTransform>()) targetScreen = glm::vec2(target->Position());
    else targetScreen = glm::vec2(camera_->WorldToScreenPoint(target->Position()));
  }
  flight_.move->SetEndValue(camera_->ScreenToWorldPoint({targetScreen.x, targetScreen.y, from.z}));
  if (flight_.flown) {
    reached_ = flight_.flown->Reached.Connect([this] {
      Flown();
      EndFlight();
    });
  }
  completed_ = flight_.timeline->Completed.Connect([this] {
    EndFlight();
    GetScene().Destroy(GetNode());
  });
  flight_.timeline->Play();
}

void Key::EndFlight() {
  if (!ball_ || ended_) return;
  ended_ = true;
  FlightEnded();
}

void Key::OnDisable() {
  waitForBall_.Clear();
  // Disabled for good: the flight cannot be seen to its end.
  if (IsDestroyRequested()) EndFlight();
}

}  // namespace BW::Screen
