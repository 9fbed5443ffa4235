#pragma once
// The key on the field. When a ball collects it, it flies to the key counter of the HUD: at once
// when the ball is already at rest (or past the key), otherwise when the ball visibly reaches the
// key's cell. Flown is raised when the flight reaches its callback step (the counter punches then);
// the view destroys itself when the flight ends.
//
// FlightEnded is raised exactly once for every collection, right after Flown, or when the view
// goes away first (a restart or a level change destroys the field mid-flight). A counter held back
// for the flight lets go on FlightEnded, so it can never stay frozen.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenTimeline.h"
#include "gameplay/BallModel.h"
#include "gameplay/GridVector.h"
#include "screen/tiles/IWorldScreenProjection.h"

namespace BW::Screen {

class Key : public engine::Component {
 public:
  // The flight as the key's template sets it up: the timeline, its move step (world position; its
  // end value is set before each play) and its callback step. `camera` must outlive the view.
  struct Flight {
    engine::TweenTimeline* timeline = nullptr;
    engine::ValueTimelineItem<glm::vec3>* move = nullptr;
    engine::CallbackTimelineItem* flown = nullptr;
  };

  Key(Gameplay::GridVector cellPosition, const IWorldScreenProjection* camera, Flight flight)
      : cellPosition_(cellPosition), camera_(camera), flight_(flight) {}

  Gameplay::GridVector CellPosition() const { return cellPosition_; }
  // Starts the flight toward `target`: a UI node (its world position is in screen pixels) or a
  // world node. A second call while collected does nothing. The ball must outlive this view.
  void CollectByBall(Gameplay::BallModel& ball, engine::Node& target);
  bool IsCollected() const { return ball_ != nullptr; }
  bool IsFlying() const { return flying_; }

  engine::Signal<> Flown;
  engine::Signal<> FlightEnded;

 protected:
  void OnDisable() override;
  void OnDestroy() override { EndFlight(); }

 private:
  void Fly();
  void EndFlight();

  Gameplay::GridVector cellPosition_;
  const IWorldScreenProjection* camera_;
  Flight flight_;
  Gameplay::BallModel* ball_ = nullptr;
  engine::Ref<engine::Node> target_;
  bool flying_ = false;
  bool ended_ = false;
  engine::ConnectionBag waitForBall_;
  engine::ScopedConnection reached_;
  engine::ScopedConnection completed_;
};

}  // namespace BW::Screen
