#pragma once
// The field: the scene object that shows one level. Its walls and paint are two dual-grid tile maps
// of bool (true = wall, true = painted), over a floor with its cell grid and inside a background
// ring; balls, the key and the special tiles go under its root.
//
// Layout: the field object sits where the level's centre should be (the origin, unless a level
// change slides it). "Root" is offset by (-W/2 + 1/2, 0, -H/2 + 1/2), so cell (x, y) is at local
// (x, 0, y) under it; the walls and paint layers hang under the root, the floor and the ring are
// centred on the field object. The level's model is the truth; everything here can be rebuilt from it.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "gameplay/Level.h"
#include "screen/field/DualTilemap.h"
#include "screen/field/GameFieldStyle.h"

namespace BW::Screen {

// What the field's layers are drawn with. The colour themes replace these; the defaults are the
// game's light look.
struct FieldMaterials {
  std::shared_ptr<engine::Material> Walls, Paint, Floor, Background;
  static FieldMaterials Defaults();
};

// The ring round the level. Its texture keeps one repeat per cell however large the ring is.
class LevelBackground : public engine::Component {
 public:
  glm::vec2 Size() const { return size_; }
  glm::vec2 FieldSize() const { return fieldSize_; }
  // Sets both sizes and builds the mesh (none for a zero size).
  void Init(glm::vec2 size, glm::vec2 fieldSize);
  // Takes a theme's background material; this ring's copy tiles it by the ring's size.
  void SetMaterial(const std::shared_ptr<engine::Material>& material);

 private:
  void GenerateMesh();
  glm::vec2 size_{0};
  glm::vec2 fieldSize_{0};
  std::shared_ptr<engine::Material> source_;
};

// Paints cells of the paint map.
class FloorFillTool {
 public:
  void Initialize(DualTilemap<bool>* map) { map_ = map; }
  void Fill(GridVector cell) {
    if (map_) map_->SetTile(cell, true);
  }

 private:
  DualTilemap<bool>* map_ = nullptr;
};

class GameField : public engine::Component {
 public:
  explicit GameField(FieldMaterials materials, glm::vec2 extraBackgroundSize = {50, 50})
      : materials_(std::move(materials)), extraBackgroundSize_(extraBackgroundSize) {}

  // Builds the field object with its layers in `scene` (no parent) and returns its component.
  static GameField& Create(engine::Scene& scene, FieldMaterials materials = FieldMaterials::Defaults(),
                           glm::vec2 extraBackgroundSize = {50, 50});

  // Lays the field out for the level: both tile maps, the floor, the ring, the root's offset; then
  // the walls from the level's field.
  void Init(const Gameplay::Level& level, glm::vec3 levelOffset, GameFieldStyle style);
  // Redraws every wall and paint corner with the new style and moves the paint layer to its height.
  void UpdateStyle(GameFieldStyle style);
  // Draws every layer with these materials from now on (a theme change), keeping each layer's tiling.
  void ApplyMaterials(FieldMaterials materials);

  engine::Node& RootTransform() const { return *root_; }
  engine::Node& WallsTransform() const { return *walls_; }
  engine::Node& PaintTransform() const { return *paint_; }
  engine::Node& FloorTransform() const { return *floor_; }
  LevelBackground& Background() const { return *background_; }
  const GameFieldStyle& Style() const { return style_; }
  DualTilemap<bool>& WallsTilemap() const { return *wallsMap_; }
  DualTilemap<bool>& PaintTilemap() const { return *paintMap_; }
  FloorFillTool& FillTool() { return fillTool_; }
  // The start-cell marker on the paint layer, a touch lighter than the paint; hidden until the game
  // screen places it under the first ball.
  engine::Node& StartPaintTile() const { return *startPaintTile_; }
  const FieldMaterials& Materials() const { return materials_; }

  // Where the field object must stand for a level of this size: its root then sits at the offset.
  static glm::vec3 LevelOffset(GridVector levelSize);

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<DualTilemap<bool>> MakeMap(GridVector size, bool outOfBounds, engine::Node& parent, bool walls);
  void ApplyFloorMaterial();
  void ApplyStartTileMaterial();

  FieldMaterials materials_;
  glm::vec2 extraBackgroundSize_;
  GameFieldStyle style_;
  engine::Node* root_ = nullptr;
  engine::Node* walls_ = nullptr;
  engine::Node* paint_ = nullptr;
  engine::Node* floor_ = nullptr;
  engine::Node* startPaintTile_ = nullptr;
  LevelBackground* background_ = nullptr;
  std::unique_ptr<DualTilemap<bool>> wallsMap_;
  std::unique_ptr<DualTilemap<bool>> paintMap_;
  FloorFillTool fillTool_;
};

}  // namespace BW::Screen
