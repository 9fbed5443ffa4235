#pragma once
// Puts one level in play on the field: the field's walls, floor and ring, the tile views with the
// key, the hint arrow and its solver, the solver's debug markers and a ball view per ball (also for
// balls added later). Paint follows the slide driver's cell reports, so it never runs ahead of the
// ball. The model and the driver are the truth; everything here can be rebuilt from them, and goes
// (the field's node with it) when the level objects do.

#include <memory>

#include "engine/scene/Scene.h"
#include "gameplay/DirectionHint.h"
#include "gameplay/FieldSolver.h"
#include "gameplay/GameModel.h"
#include "gameplay/SlideDriver.h"
#include "screen/ball/BallView.h"
#include "screen/field/GameField.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "screen/tiles/FieldSolverSteps.h"
#include "screen/tiles/TileViewFactory.h"

namespace BW::Screen {

struct LevelSpawnerServices {
  TileViewFactory* tiles = nullptr;             // one per scene; none: no tile views, key or arrow
  BallViewServices balls;
  FieldSolverDebug* solverDebug = nullptr;      // none: the markers are never shown
  FieldMaterials materials = FieldMaterials::Defaults();
  glm::vec2 extraBackgroundSize{50, 50};
};

class LevelObjects {
 public:
  // The model and the driver must outlive the level objects.
  LevelObjects(engine::Scene& scene, Gameplay::GameModel& model, const Gameplay::SlideDriver& driver,
               GameFieldStyle style, const LevelSpawnerServices& services);
  ~LevelObjects();
  LevelObjects(const LevelObjects&) = delete;
  LevelObjects& operator=(const LevelObjects&) = delete;

  GameField& Field() const { return *field_; }
  engine::Node& FieldNode() const { return field_->GetNode(); }
  Gameplay::FieldSolver& Solver() { return solver_; }
  Gameplay::DirectionHint* Hint() { return hint_.get(); }
  // None without a tile factory.
  const DirectionHintRenderer* Arrow() const { return arrow_; }
  const FieldSolverSteps* Steps() const { return steps_; }
  const std::vector<BallView>& Balls() const { return balls_; }

 private:
  void Follow(Gameplay::BallModel& ball);
  // The model paints a whole slide when it starts; the field shows a cell once the ball reaches it.
  void FillAsTheModel(Gameplay::GridVector cell);

  engine::Scene& scene_;
  Gameplay::GameModel& model_;
  const Gameplay::SlideDriver& driver_;
  LevelSpawnerServices services_;
  GameField* field_ = nullptr;
  engine::Ref<engine::Node> fieldNode_;
  std::vector<BallView> balls_;
  Gameplay::FieldSolver solver_;
  std::unique_ptr<Gameplay::DirectionHint> hint_;
  DirectionHintRenderer* arrow_ = nullptr;
  FieldSolverSteps* steps_ = nullptr;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
