/*
 * Builds the on-screen side of a level in a fixed order: the field first, then the views parented
 * to its root, then the solver and hint, and last the balls. After that the model's and balls'
 * signals drive it, and each report paints a cell only if the model holds it as filled.
 */
#include "screen/field/LevelSpawner.h"

namespace BW::Screen {

LevelObjects::LevelObjects(engine::Scene& scene, Gameplay::GameModel& model, const Gameplay::SlideDriver& driver,
                           GameFieldStyle style, const LevelSpawnerServices& services)
    : scene_(scene), model_(model), driver_(driver), services_(services) {
  const Gameplay::Level& level = model.Level();
  field_ = &GameField::Create(scene, services.materials, services.extraBackgroundSize);
  // Kept as a reference that can turn up empty, so the destructor can tell whether the node still
  // exists.
  fieldNode_ = field_->GetNode().GetRef();
  field_->Init(level, GameField::LevelOffset(level.Size()), std::move(style));
  // Cells painted before any slide (under the balls at the start).
  const auto& cells = model.State().Cells();
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x)
      if (cells.At(x, y) == Gameplay::FieldCell::Filled) field_->FillTool().Fill({x, y});

  engine::Node& root = field_->RootTransform();
  if (TileViewFactory* tiles = services.tiles) {
    tiles->CreateTileViews(scene, root, model);
    auto& arrow = tiles->CreateArrow(scene, &root);
    arrow_ = &arrow;
    auto& steps = tiles->CreateSteps(scene, &root);
    steps_ = &steps;
    // The solver is initialized before the hint that uses it is made. With tile views it also gets
    // the step markers; the other branch runs it without them.
    solver_.Initialize(glm::vec3(0), model, &steps);
    hint_ = std::make_unique<Gameplay::DirectionHint>(solver_, arrow);
    hint_->Init(model, glm::vec3(0));
    if (services.solverDebug) services.solverDebug->Attach(steps, solver_);
  } else {
    solver_.Initialize(model);
  }
  // Must come after the field is initialized, because Follow parents each ball view to the root
  // and paints the ball's cell. The signal below covers later balls only.
  for (const auto& ball : model.Balls()) Follow(*ball);
  connections_ += model.BallAdded.Connect([this](Gameplay::BallModel& ball) { Follow(ball); });
}

LevelObjects::~LevelObjects() {
  // Signals are cut first so that none calls into an object being torn down. The hint goes before
  // the arrow it draws with, which lies under the field's node.
  connections_ = {};
  hint_.reset();
  if (engine::Node* node = fieldNode_.Get()) scene_.Destroy(*node);
}

void LevelObjects::FillAsTheModel(Gameplay::GridVector cell) {
  const auto& cells = model_.State().Cells();
  // Contains comes first, so a cell outside the grid is ignored and never looked up.
  if (cells.Contains(cell) && cells.At(cell) == Gameplay::FieldCell::Filled) field_->FillTool().Fill(cell);
}

void LevelObjects::Follow(Gameplay::BallModel& ball) {
  balls_.push_back(SpawnBallView(scene_, &field_->RootTransform(), ball, driver_, services_.balls));
  // A ball added during play is dropped on its cell, which the model paints with no report.
  FillAsTheModel(ball.Cell());
  connections_ += ball.MovedThroughCell.Connect([this](Gameplay::GridVector cell) { FillAsTheModel(cell); });
}

}  // namespace BW::Screen
