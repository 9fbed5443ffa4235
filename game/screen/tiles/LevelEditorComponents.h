#pragma once
// The level editor's components: they keep a laid-out level's objects on the cell grid (walls, the
// ball's start and the five kinds of tile) and show their state while a designer edits. They belong
// to editor and preview scenes only; nothing in the game's own scenes refers to them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/GridVector.h"

namespace BW::Screen {

class EdDeadEnds;

// Builds an object of the editor under a parent (the editor's templates).
using EdTemplate = std::function<engine::Node&(engine::Scene& scene, engine::Node& parent)>;

// Rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value);

// Keeps its object on a cell: every frame local x and z are rounded to whole cells and y is 0.
class EdCellElement : public engine::Component {
 public:
  // (local x, local z), each rounded halves-to-even.
  Gameplay::GridVector CellPosition() const;
  // Local position (x, 0, y).
  void SetCellPosition(Gameplay::GridVector cell);
  void Snap();

 protected:
  void Update(const engine::FrameTime&) override { Snap(); }
};

class EdWall : public engine::Component {
 public:
  EdWall(engine::MeshRenderer* meshRenderer, std::shared_ptr<engine::Material> defaultMaterial,
         std::shared_ptr<engine::Material> immutableMaterial)
      : meshRenderer_(meshRenderer),
        defaultMaterial_(std::move(defaultMaterial)),
        immutableMaterial_(std::move(immutableMaterial)) {}

  Gameplay::GridVector CellPosition;
  bool IsImmutable = false;

  // Appends a move number to the wall's text: a comma-separated list without empty entries.
  void AddMove(int move);
  const std::string& MoveText() const { return moveText_; }
  void SetMoveText(std::string text) { moveText_ = std::move(text); }
  // Picks the material and places the wall on its cell (what every frame does).
  void Refresh();

 protected:
  void Start() override { moveText_.clear(); }
  void Update(const engine::FrameTime&) override { Refresh(); }

 private:
  engine::MeshRenderer* meshRenderer_;
  std::shared_ptr<engine::Material> defaultMaterial_;
  std::shared_ptr<engine::Material> immutableMaterial_;
  std::string moveText_;
};

// A tile of the editor on its cell element.
class EdTile : public engine::Component {
 public:
  explicit EdTile(EdCellElement* cellElement) : cellElement_(cellElement) {}
  Gameplay::GridVector CellPosition() const { return cellElement_ ? cellElement_->CellPosition() : Gameplay::GridVector{}; }
  EdCellElement* CellElement() const { return cellElement_; }

 private:
  EdCellElement* cellElement_;
};

class EdStickyTile : public EdTile {
 public:
  using EdTile::EdTile;
  void SetCellPosition(Gameplay::GridVector cell) {
    if (CellElement()) CellElement()->SetCellPosition(cell);
  }
};

class EdButtonTile : public EdTile {
 public:
  using EdTile::EdTile;
};

class EdX3Tile : public EdTile {
 public:
  using EdTile::EdTile;
};

class EdMap;

// The designer turns the corner by hand; the component itself leaves its rotation alone.
class EdCornerTile : public EdTile {
 public:
  EdCornerTile(EdCellElement* cellElement, engine::Node* rotationTransform, float rotationOffset, EdMap* map)
      : EdTile(cellElement), rotationTransform_(rotationTransform), rotationOffset_(rotationOffset), map_(map) {}
  void UpdateRotation() {}
  engine::Node* RotationTransform() const { return rotationTransform_; }
  float RotationOffset() const { return rotationOffset_; }
  EdMap* Map() const { return map_; }

 private:
  engine::Node* rotationTransform_;
  float rotationOffset_;
  EdMap* map_;
};

// Shows the colour its id gives both portals of a pair, through a copy of the base material made
// once, the first frame it has a renderer.
class EdPortalTile : public EdTile {
 public:
  EdPortalTile(EdCellElement* cellElement, std::int32_t portalId, engine::MeshRenderer* portalRenderer,
               std::shared_ptr<engine::Material> baseMaterial)
      : EdTile(cellElement), PortalId(portalId), portalRenderer_(portalRenderer), baseMaterial_(std::move(baseMaterial)) {}

  std::int32_t PortalId;
  const std::shared_ptr<engine::Material>& ColoredMaterial() const { return material_; }
  void Refresh();

 protected:
  void Update(const engine::FrameTime&) override { Refresh(); }

 private:
  engine::MeshRenderer* portalRenderer_;
  std::shared_ptr<engine::Material> baseMaterial_;
  std::shared_ptr<engine::Material> material_;
};

class EdDeadEnds : public engine::Component {
 public:
  EdDeadEnds(EdTemplate deadEndTemplate, EdMap* map) : deadEndTemplate_(std::move(deadEndTemplate)), map_(map) {}
  const EdTemplate& DeadEndTemplate() const { return deadEndTemplate_; }
  EdMap* Map() const { return map_; }

 private:
  EdTemplate deadEndTemplate_;
  EdMap* map_;
};

class EdMap : public engine::Component {
 public:
  struct Templates {
    EdTemplate wall, sticky, corner, button, portal, x3;
  };
  EdMap(Templates templates, engine::Node* wallsParent, engine::Node* ballPreview, EdDeadEnds* deadEndsView)
      : templates_(std::move(templates)), wallsParent_(wallsParent), ballPreview_(ballPreview), deadEndsView_(deadEndsView) {}

  const Templates& GetTemplates() const { return templates_; }
  engine::Node* WallsParent() const { return wallsParent_; }
  engine::Node* BallPreview() const { return ballPreview_; }
  EdDeadEnds* DeadEndsView() const { return deadEndsView_; }
  void SetDeadEndsView(EdDeadEnds* view) { deadEndsView_ = view; }

 private:
  Templates templates_;
  engine::Node* wallsParent_;
  engine::Node* ballPreview_;
  EdDeadEnds* deadEndsView_;
};

}  // namespace BW::Screen
