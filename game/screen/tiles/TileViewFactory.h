#pragma once
// Builds the tile views of a level, the key and the hint arrow, each as a small node subtree with
// its meshes, looks and view component, placed at its cell (x, 0, y) under the field's root. The
// meshes and materials are made once per factory and shared by every view it builds. The factory
// must outlive the solver markers it makes (they build their markers with it).

#include <memory>

#include "engine/scene/Scene.h"
#include "gameplay/IGameModel.h"
#include "screen/tiles/ButtonTile.h"
#include "screen/tiles/CornerTile.h"
#include "screen/tiles/DirectionHintRenderer.h"
#include "screen/tiles/FieldSolverSteps.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/tiles/IWorldScreenProjection.h"
#include "screen/tiles/Key.h"
#include "screen/tiles/PortalTile.h"
#include "screen/tiles/StickyTile.h"
#include "screen/tiles/X3Tile.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Screen {

struct TileViewServices {
  IFeedbackService* feedback = nullptr;                    // none: no feedback
  std::shared_ptr<ServiceMenu::DebugOptions> options;   // none: the run's shared options
  const IWorldScreenProjection* camera = nullptr;       // for the key's flight
  // Where the looks stand under the root: 0 in a preview; on the game's field, whose floor lies at
  // -1 under its root with the paint on it, a little above that.
  float floorHeight = 0;
};

class TileViewFactory {
 public:
  static constexpr double kKeyFlightTime = 0.6;

  explicit TileViewFactory(TileViewServices services);
  ~TileViewFactory();

  StickyTile& CreateSticky(engine::Scene& scene, engine::Node* parent, std::shared_ptr<Gameplay::StickyTileModel> model);
  CornerTile& CreateCorner(engine::Scene& scene, engine::Node* parent, std::shared_ptr<Gameplay::CornerTileModel> model);
  ButtonTile& CreateButton(engine::Scene& scene, engine::Node* parent, std::shared_ptr<Gameplay::ButtonTileModel> model);
  PortalTile& CreatePortal(engine::Scene& scene, engine::Node* parent, std::shared_ptr<Gameplay::PortalTileModel> model);
  X3Tile& CreateX3(engine::Scene& scene, engine::Node* parent, std::shared_ptr<Gameplay::X3TileModel> model);
  Key& CreateKey(engine::Scene& scene, engine::Node* parent, Gameplay::GridVector cell);
  // Hidden until the hint shows it.
  DirectionHintRenderer& CreateArrow(engine::Scene& scene, engine::Node* parent);
  FieldSolverStep& CreateStep(engine::Scene& scene, engine::Node& parent);
  FieldSolverSteps& CreateSteps(engine::Scene& scene, engine::Node* parent);

  // Every tile view of the model, and the key when it lies on the field, under `root`.
  void CreateTileViews(engine::Scene& scene, engine::Node& root, const Gameplay::IGameModel& model);

  // The bare looks, for scenes that show a level without its models (the level preview).
  engine::Node& StickyLook(engine::Scene& scene, engine::Node& parent);
  engine::Node& CornerLook(engine::Scene& scene, engine::Node& parent);
  engine::Node& ButtonLook(engine::Scene& scene, engine::Node& parent);
  engine::Node& PortalLook(engine::Scene& scene, engine::Node& parent, glm::vec4 color);
  engine::Node& X3Look(engine::Scene& scene, engine::Node& parent);

 private:
  struct Assets;
  TileViewServices services_;
  std::unique_ptr<Assets> assets_;
};

}  // namespace BW::Screen
