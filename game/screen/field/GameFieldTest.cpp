/*
 * Lays out one small level on a bare scene and checks the result against numbers worked out by
 * hand: positions, tile meshes, a change of geometry, new materials and stopped trails. The
 * fixture only creates the field, so each test calls Init before it looks at anything. Tile meshes
 * are compared by pointer with those in the catalogue's tilesets, which works because a style
 * shares the catalogue's tilesets instead of building its own.
 */
#include "screen/field/GameField.h"

#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "gameplay/LevelText.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "screen/field/LevelChangeTransition.h"

namespace BW::Screen {
namespace {

// GoogleTest makes a new fixture for each test, so no paint or style carries over. The scene must
// stay declared before the field, which is created on it.
struct GameFieldFixture : ::testing::Test {
  engine::Scene scene;
  std::shared_ptr<GameResourcesCatalogue> catalogue = GameResourcesCatalogue::BuildProcedural();
  // 5 x 7 with a pillar and one cell painted in the file.
  Gameplay::Level level = Gameplay::LevelFromText({"#####", "#S..#", "#.#.#", "#...#", "#..+#", "#...#", "#####"});
  GameField& field = GameField::Create(scene);

  void Init(WallMeshType geometry = WallMeshType::Default, float paintHeight = 0.5f) {
    field.Init(level, GameField::LevelOffset(level.Size()), catalogue->ComposeStyleVariant(geometry, paintHeight));
  }
};

TEST_F(GameFieldFixture, A5By7LevelIsLaidOutAroundTheOrigin) {
  Init();
  // The root sits at minus half of (size - 1): (5 - 1) / 2 = 2 and (7 - 1) / 2 = 3, so the middle
  // cell (2, 3) is centred on the origin.
  EXPECT_EQ(field.RootTransform().Position(), glm::vec3(-2, 0, -3));
  // One less than the level each way, 5 - 1 by 7 - 1: the floor ends at the centres of the border
  // walls. The texture scale below follows it, one repeat per unit.
  EXPECT_EQ(field.FloorTransform().LocalScale(), glm::vec3(4, 1, 6));
  EXPECT_EQ(field.FloorTransform().GetComponent<engine::MeshRenderer>()->GetMaterial()->textureScale, glm::vec2(4, 6));
  // The level's 5 x 7 with 50 more each way.
  EXPECT_EQ(field.Background().Size(), glm::vec2(55, 57));
  // 1.2 less than the level each way: 5 - 1.2 = 3.8 and 7 - 1.2 = 5.8, compared with a tolerance
  // because the floats need not be exact.
  EXPECT_NEAR(glm::distance(field.Background().FieldSize(), glm::vec2(3.8f, 5.8f)), 0, 1e-5);
  EXPECT_EQ(field.Background().GetNode().LocalScale(), glm::vec3(55, 0.1f, 57));
  EXPECT_EQ(field.Background().GetComponent<engine::MeshRenderer>()->GetMaterial()->textureScale, glm::vec2(55, 57))
      << "one texture repeat per cell";
  // The paint layer lies at the style's paint height less 1.5: 0.5 - 1.5 = -1.
  EXPECT_EQ(field.PaintTransform().LocalPosition().y, -1.0f);

  // The loop runs one cell past the level on each side, because cells outside it must count as
  // wall too.
  for (int y = -1; y <= 7; ++y)
    for (int x = -1; x <= 5; ++x) {
      const bool wall = !level.Field.Contains({x, y}) || level.Field.At(x, y) == Gameplay::FieldCell::Wall;
      EXPECT_EQ(field.WallsTilemap().GetTile({x, y}), wall) << x << "," << y;
    }
  // Rows of the level text run from the top down, so the plus sign in row 4 of 0 to 6 has y = 6 -
  // 4 = 2.
  EXPECT_TRUE(field.PaintTilemap().GetTile({3, 2})) << "a cell painted in the file shows painted";
  // Cell (2, 4) is the pillar: the corner at its bottom-left sees it top-right of itself.
  const DualTileDisplayComponent* corner = field.WallsTilemap().DisplayTile({2, 4});
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->Renderer()->GetMesh(), catalogue->DefaultGeometryResources().WallsTileset->FindMatch({false, false, false, true})->Mesh);
  // A display tile sits half a cell below and left of the cell with the same index, so tile (2, 4)
  // is at 1.5, 3.5 from the root, which is (-0.5, 0.5) in the scene.
  EXPECT_EQ(corner->GetNode().Position(), glm::vec3(-2 + 1.5f, 0, -3 + 3.5f));
}

TEST_F(GameFieldFixture, PaintingFillsTheCellCornersAndAStyleChangeRedrawsEverything) {
  Init();
  field.FillTool().Fill({1, 1});
  // Display tile (2, 2) lies between cells (1, 1), (2, 1), (1, 2) and (2, 2). Only the first is
  // painted, so its bottom-left flag alone is set.
  const auto* paint = field.PaintTilemap().DisplayTile({2, 2});
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->Renderer()->GetMesh(), catalogue->DefaultGeometryResources().PaintTileset->FindMatch({true, false, false, false})->Mesh);

  field.UpdateStyle(catalogue->ComposeStyleVariant(WallMeshType::ExtraRounded, 0.7f));
  EXPECT_NEAR(field.PaintTransform().LocalPosition().y, 0.7f - 1.5f, 1e-6);
  const auto& walls = *catalogue->ExtraRoundedGeometryResources().WallsTileset;
  int shown = 0;
  for (int y = 0; y <= 7; ++y)
    for (int x = 0; x <= 5; ++x)
      if (const auto* tile = field.WallsTilemap().DisplayTile({x, y})) {
        // The expected mesh is looked up from the tilemap's own neighbourhood. A corner with no
        // match may keep its tile, but then without a mesh.
        const auto match = walls.FindMatch(field.WallsTilemap().NeighbourhoodAt({x, y}));
        EXPECT_EQ(tile->Renderer()->GetMesh(), match ? match->Mesh : nullptr) << x << "," << y;
        ++shown;
      }
  // Keeps the loop from passing with few or no tiles to compare; it visits 6 x 8 = 48 corners.
  EXPECT_GT(shown, 30);
  // The pointer was taken before the style change, so this also requires that a redraw gives the
  // existing tile a new mesh and does not replace the tile.
  EXPECT_EQ(paint->Renderer()->GetMesh(), catalogue->ExtraRoundedGeometryResources().PaintTileset->FindMatch({true, false, false, false})->Mesh);
}

TEST_F(GameFieldFixture, NewMaterialsReachEveryLayerAndKeepTheirTiling) {
  Init();
  FieldMaterials dark = FieldMaterials::Defaults();
  dark.Walls = std::make_shared<engine::Material>();
  dark.Paint = std::make_shared<engine::Material>();
  dark.Floor = std::make_shared<engine::Material>();
  dark.Background = std::make_shared<engine::Material>();
  // A scale other than 1 shows that the field multiplies the material's own tiling by the layer's
  // size: 55 * 0.5 = 27.5 and 57 * 2 = 114.
  dark.Background->textureScale = {0.5f, 2};
  dark.Paint->color = {0.2f, 0.1f, 0.4f, 1};
  field.ApplyMaterials(dark);
  EXPECT_EQ(field.WallsTilemap().DisplayTile({0, 0})->Renderer()->GetMaterial(), dark.Walls);
  EXPECT_EQ(field.PaintTilemap().DisplayTile({3, 2})->Renderer()->GetMaterial(), dark.Paint);
  field.FillTool().Fill({1, 5});
  EXPECT_EQ(field.PaintTilemap().DisplayTile({1, 6})->Renderer()->GetMaterial(), dark.Paint) << "tiles made later too";
  EXPECT_EQ(field.FloorTransform().GetComponent<engine::MeshRenderer>()->GetMaterial()->textureScale, glm::vec2(4, 6));
  EXPECT_EQ(field.Background().GetComponent<engine::MeshRenderer>()->GetMaterial()->textureScale, glm::vec2(27.5f, 114));
  // The start-cell marker is the new paint, lightened, and leaves the shared paint as it was.
  const glm::vec4 start = field.StartPaintTile().GetComponent<engine::MeshRenderer>()->GetMaterial()->color;
  // Each channel moves 40% of the way to white: 0.2 + 0.4 * 0.8 = 0.52, 0.1 + 0.4 * 0.9 = 0.46 and
  // 0.4 + 0.4 * 0.6 = 0.64.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(start[i], glm::vec4(0.52f, 0.46f, 0.64f, 1)[i], 1e-5f) << i;
  EXPECT_EQ(dark.Paint->color, glm::vec4(0.2f, 0.1f, 0.4f, 1));
}

TEST_F(GameFieldFixture, TrailsStoppedForATransitionAreClearedBeforeTheyEmitAgain) {
  Init();
  auto& emitting = scene.CreateNode("Ball", &field.RootTransform()).AddComponent<engine::TrailRenderer>();
  auto& idle = scene.CreateNode("Spare", &field.RootTransform()).AddComponent<engine::TrailRenderer>();
  // Both trails get points from two places before anything is stopped; without them the checks for
  // empty and kept points would prove nothing.
  for (auto* trail : {&emitting, &idle}) {
    trail->GetTrail().Update({0, 0, 0}, 0);
    trail->GetTrail().Update({1, 0, 0}, 0.1);
  }
  idle.SetEmitting(false);
  const auto stopped = StopTrailsEmitting(field.GetNode());
  EXPECT_FALSE(emitting.Emitting());
  RestoreTrailsEmitting(stopped);
  EXPECT_TRUE(emitting.Emitting());
  EXPECT_TRUE(emitting.GetTrail().Points().empty()) << "no streak from the old place";
  EXPECT_FALSE(idle.Emitting());
  EXPECT_FALSE(idle.GetTrail().Points().empty()) << "a trail that was off is left as it was";
}

}  // namespace
}  // namespace BW::Screen
