/*
 * Builds the node tree that shows a level and fills it from the level's cells. Create makes the
 * nodes, the floor and the ring's renderer; Init must follow, because only it makes the two tile
 * maps. Init can run again for another level, replacing the maps. Style and material changes then
 * redraw what is already there, while the tile callbacks read the field's current style and
 * materials for tiles made later.
 */
#include "screen/field/GameField.h"

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "screen/field/FieldMeshes.h"

namespace BW::Screen {
namespace {

std::shared_ptr<engine::Material> Lit(std::string name, glm::vec4 color) {
  auto material = std::make_shared<engine::Material>();
  material->name = std::move(name);
  material->color = color;
  return material;
}

}  // namespace

FieldMaterials FieldMaterials::Defaults() {
  FieldMaterials m;
  m.Walls = Lit("Wall", {0.42f, 0.47f, 0.78f, 1});
  m.Paint = Lit("Paint", {1.0f, 0.42f, 0.55f, 1});
  m.Floor = Lit("Floor", {0.8f, 0.8f, 0.83f, 1});  // the light brings it up to near white
  // Soft lines on the cell edges: the floor spans cell centre to cell centre, so the grid is
  // shifted by half a repeat.
  m.Floor->texture = engine::Texture::GridCell(64, 3, {0.80f, 0.80f, 0.86f, 1}, {0.93f, 0.93f, 0.96f, 1}, "FloorGrid");
  m.Floor->textureOffset = {0.5f, 0.5f};
  m.Background = Lit("Background", {0.36f, 0.40f, 0.70f, 1});
  return m;
}

void LevelBackground::Init(glm::vec2 size, glm::vec2 fieldSize) {
  size_ = size;
  fieldSize_ = fieldSize;
  GenerateMesh();
}

void LevelBackground::GenerateMesh() {
  if (size_.x == 0 || size_.y == 0) return;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = &GetNode().AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(FieldMeshes::Background(size_, fieldSize_));
  // The tiling depends on the ring's size, so a resize has to apply the remembered material again.
  if (source_) SetMaterial(source_);
}

void LevelBackground::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  // Stored before the early return, so a material given before there is a renderer is applied once
  // GenerateMesh adds one.
  source_ = material;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !material) return;
  renderer->SetMaterial(material);
  // Scaled from the shared material, not from the ring's own copy, so repeated calls do not
  // multiply the tiling. A 57 x 59 ring repeats a texture of scale 1 that many times.
  renderer->OwnMaterial().textureScale = material->textureScale * size_;
}

// Puts the middle of the level on the origin: 7 x 9 gives (-3, 0, -4), so cell (3, 4) lies there.
// With an even width of 4 the offset is -1.5, and the origin falls between cells 1 and 2.
glm::vec3 GameField::LevelOffset(GridVector levelSize) {
  return {-static_cast<float>(levelSize.x) * 0.5f + 0.5f, 0, -static_cast<float>(levelSize.y) * 0.5f + 0.5f};
}

GameField& GameField::Create(engine::Scene& scene, FieldMaterials materials, glm::vec2 extraBackgroundSize) {
  engine::Node& node = scene.CreateNode("Field");
  GameField& field = node.AddComponent<GameField>(std::move(materials), extraBackgroundSize);
  field.root_ = &scene.CreateNode("Root", &node);
  field.walls_ = &scene.CreateNode("Walls", field.root_);
  field.paint_ = &scene.CreateNode("Paint", field.root_);
  field.floor_ = &scene.CreateNode("Floor", &node);
  field.floor_->SetLocalPosition({0, -1, 0});
  field.floor_->AddComponent<engine::MeshRenderer>(FieldMeshes::Floor(), nullptr);
  field.startPaintTile_ = &scene.CreateNode("Start Paint Tile", field.paint_);
  field.startPaintTile_->AddComponent<engine::MeshRenderer>(FieldMeshes::StartPaintTile(), nullptr);
  field.startPaintTile_->SetActive(false);
  // Needs the tile's renderer, so it comes after the component is added.
  field.ApplyStartTileMaterial();
  engine::Node& ring = scene.CreateNode("Background", &node);
  // Just above the wall tops, hiding the walls outside the level's border.
  ring.SetLocalPosition({0, 0.002f, 0});
  ring.AddComponent<engine::MeshRenderer>();
  field.background_ = &ring.AddComponent<LevelBackground>();
  return field;
}

// Cells beyond the map count as outOfBounds: true for walls, so they run on past the border, and
// false for paint, so it ends there. The callbacks keep a pointer to this field, which owns the
// maps.
std::unique_ptr<DualTilemap<bool>> GameField::MakeMap(GridVector size, bool outOfBounds, engine::Node& parent, bool walls) {
  DualTilemap<bool>::Configuration config;
  config.MapSize = size;
  config.OutOfBoundsTileType = outOfBounds;
  config.MapTransform = &parent;
  config.Instantiator = &GetScene();
  config.DisplayTileTemplate = [this, walls](engine::Node& tile, const engine::InstantiateArgs&) {
    tile.AddComponent<engine::MeshRenderer>(nullptr, walls ? materials_.Walls : materials_.Paint);
    tile.AddComponent<DualTileDisplayComponent>();
  };
  // The generator asks the style the field holds at the moment of the refresh.
  config.GenerateDisplay = [this, walls](const DisplayNeighbourhood<bool>& n) {
    return walls ? style_.GetWallTile(n) : style_.GetPaintTile(n);
  };
  return std::make_unique<DualTilemap<bool>>(std::move(config));
}

void GameField::Init(const Gameplay::Level& level, glm::vec3 levelOffset, GameFieldStyle style) {
  // The style goes in first, because the display refresh at the end reads it through the map's
  // callback.
  style_ = std::move(style);
  const GridVector size = level.Size();
  if (wallsMap_) wallsMap_->Dispose();
  if (paintMap_) paintMap_->Dispose();
  wallsMap_ = MakeMap(size, true, *walls_, true);
  paintMap_ = MakeMap(size, false, *paint_, false);
  // A PaintHeight of 0.5 puts the layer at -1, level with the floor.
  paint_->SetLocalPosition({paint_->LocalPosition().x, style_.PaintHeight - 1.5f, paint_->LocalPosition().z});

  root_->SetLocalPosition({0, 0, 0});
  root_->SetLocalRotation({1, 0, 0, 0});
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  floor_->SetLocalScale({w - 1, 1, h - 1});
  // With 50 extra cells a 7 x 9 level gets a 57 x 59 ring with a 5.8 x 7.8 hole, whose edge lies
  // 0.6 inside the outline.
  background_->Init({extraBackgroundSize_.x + w, extraBackgroundSize_.y + h}, {w - 1.2f, h - 1.2f});
  background_->SetMaterial(materials_.Background);
  background_->GetNode().SetLocalScale({background_->Size().x, 0.1f, background_->Size().y});
  // The fill tool holds a plain pointer, so it must be given the new map whenever the old one is
  // replaced.
  fillTool_.Initialize(paintMap_.get());
  // Reads the floor's scale for its tiling, so it has to follow the scaling above.
  ApplyFloorMaterial();
  root_->SetPosition(levelOffset);

  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const bool wall = level.Field.At(x, y) == Gameplay::FieldCell::Wall;
      // Set silently because a display tile depends on several cells; one refresh after the loop
      // draws them all from finished data.
      wallsMap_->SetTileSilently({x, y}, wall);
      if (level.Field.At(x, y) == Gameplay::FieldCell::Filled) paintMap_->SetTileSilently({x, y}, true);
    }
  wallsMap_->RefreshWholeDisplay();
  paintMap_->RefreshWholeDisplay();
}

void GameField::UpdateStyle(GameFieldStyle style) {
  style_ = std::move(style);
  if (wallsMap_) wallsMap_->RefreshWholeDisplay();
  if (paintMap_) paintMap_->RefreshWholeDisplay();
  paint_->SetLocalPosition({paint_->LocalPosition().x, style_.PaintHeight - 1.5f, paint_->LocalPosition().z});
}

void GameField::ApplyFloorMaterial() {
  auto* renderer = floor_->GetComponent<engine::MeshRenderer>();
  if (!renderer || !materials_.Floor) return;
  renderer->SetMaterial(materials_.Floor);
  // One grid repeat per cell step: the floor's scale is the level's size less one.
  renderer->OwnMaterial().textureScale = {floor_->LocalScale().x, floor_->LocalScale().z};
}

void GameField::ApplyStartTileMaterial() {
  auto* renderer = startPaintTile_->GetComponent<engine::MeshRenderer>();
  if (!renderer || !materials_.Paint) return;
  renderer->SetMaterial(materials_.Paint);
  // Lighter than the paint round it, so the start reads on a painted cell in every theme.
  glm::vec4& color = renderer->OwnMaterial().color;
  // Moves each channel 0.4 of the way to white: a green of 0.42 becomes 0.652. SetMaterial above
  // starts again from the plain paint, so repeated calls do not keep lightening it.
  color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1), 0.4f), color.a);
}

void GameField::ApplyMaterials(FieldMaterials materials) {
  materials_ = std::move(materials);
  for (auto* map : {wallsMap_.get(), paintMap_.get()}) {
    if (!map) continue;
    const auto& material = map == wallsMap_.get() ? materials_.Walls : materials_.Paint;
    for (int y = 0; y < map->DisplaySize().y; ++y)
      for (int x = 0; x < map->DisplaySize().x; ++x)
        if (auto* tile = map->DisplayTile({x, y}); tile && tile->Renderer()) tile->Renderer()->SetMaterial(material);
  }
  ApplyFloorMaterial();
  ApplyStartTileMaterial();
  background_->SetMaterial(materials_.Background);
}

void GameField::OnDestroy() {
  // The tiles are nodes under this field and go with it; the maps only hold references to them.
  wallsMap_.reset();
  paintMap_.reset();
}

}  // namespace BW::Screen
