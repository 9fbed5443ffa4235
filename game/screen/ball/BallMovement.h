#pragma once
// The ball's place on the field. The slide driver times every slide of the level's balls and
// reports the cells they pass and their ends to the model; this view only puts its ball where the
// same closed-form motion says it is at the frame's time, so the ball on screen and the paint that
// follows the reports never disagree. A portal jump puts the ball on the exit at once, after
// BeforeTranslated (the trail leaves its ribbon behind there).
//
// A cell (x, y) lies at the local position (x, -0.5, y) of the field's root.

#include <glm/vec3.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "gameplay/BallModel.h"
#include "gameplay/SlideDriver.h"

namespace BW::Screen {

class BallMovement : public engine::Component {
 public:
  // The model and the driver outlive the view (the field goes before its level's model).
  BallMovement(Gameplay::BallModel& model, const Gameplay::SlideDriver& driver) : model_(&model), driver_(&driver) {}

  Gameplay::BallModel& Model() const { return *model_; }
  Gameplay::GridVector Cell() const { return model_->Cell(); }

  static glm::vec3 CellToLocal(Gameplay::GridVector cell) {
    return {static_cast<float>(cell.x), -0.5f, static_cast<float>(cell.y)};
  }
  // The nearest cell; halves go to the even cell.
  static Gameplay::GridVector LocalToCell(const glm::vec3& position);

  // Raised just before a portal jump moves the view.
  engine::Signal<> BeforeTranslated;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate(const engine::FrameTime& time) override;

 private:
  void Place();

  Gameplay::BallModel* model_;
  const Gameplay::SlideDriver* driver_;
  engine::ScopedConnection translated_;
  engine::ScopedConnection finished_;
};

}  // namespace BW::Screen
