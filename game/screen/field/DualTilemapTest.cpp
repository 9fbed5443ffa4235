/*
 * Checks how a map whose display grid sits on the corners between cells turns cell edits into
 * display tiles. The fixture supplies a scene, a parent node and a box mesh, and its generator
 * records each neighbourhood it is asked about, so a test can inspect both the questions and the
 * resulting tiles. A W x H map has (W + 1) x (H + 1) corners, and cells outside the map read as
 * the configured out-of-bounds value.
 */
#include "screen/field/DualTilemap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/scene/Math.h"

namespace BW::Screen {
namespace {

struct DualTilemapFixture : ::testing::Test {
  engine::Scene scene;
  engine::Node& parent = scene.CreateNode("Walls");
  std::shared_ptr<engine::Mesh> mesh = engine::MeshBuilder::Box({1, 1, 1});
  // Grows with each generator call and is not cleared between steps, so its size must be checked
  // before further edits.
  std::vector<DisplayNeighbourhood<bool>> asked;

  DualTilemap<bool>::Configuration Config(GridVector size, bool outOfBounds = false) {
    DualTilemap<bool>::Configuration config;
    config.MapSize = size;
    config.OutOfBoundsTileType = outOfBounds;
    config.MapTransform = &parent;
    config.Instantiator = &scene;
    // The lambda captures the fixture, so the fixture must outlive calls made by the map. Four
    // false cells give no display; one or more true cells give the same mesh and quarter turn,
    // which makes a drawn tile easy to tell from an emptied one.
    config.GenerateDisplay = [this](const DisplayNeighbourhood<bool>& n) -> std::optional<DisplayTileData> {
      asked.push_back(n);
      if (!n.BottomLeft && !n.BottomRight && !n.TopLeft && !n.TopRight) return std::nullopt;
      return DisplayTileData{mesh, engine::EulerDegrees(0, 90, 0)};
    };
    return config;
  }
  // Walks the display grid rather than the cell grid, so the extra outer column and row are
  // included.
  static std::set<std::pair<int, int>> Tiles(const DualTilemap<bool>& map) {
    std::set<std::pair<int, int>> at;
    for (int y = 0; y < map.DisplaySize().y; ++y)
      for (int x = 0; x < map.DisplaySize().x; ++x)
        if (map.DisplayTile({x, y})) at.insert({x, y});
    return at;
  }
};

TEST_F(DualTilemapFixture, ACornerSeesItsFourCellsInTheOrderBottomLeftBottomRightTopLeftTopRight) {
  DualTilemap<int>::Configuration config;
  config.MapSize = {3, 3};
  config.OutOfBoundsTileType = -1;
  config.Instantiator = &scene;
  DualTilemap<int> map(config);
  // Each cell holds 10 * x + y, so its value tells where it was read from: (1, 0) holds 10 and (0,
  // 1) holds 1.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) map.SetTileSilently({x, y}, 10 * x + y);
  EXPECT_EQ(map.NeighbourhoodAt({1, 1}), (DisplayNeighbourhood<int>{0, 10, 1, 11}));
  // Corner (3, 2) touches cells (2, 1), (3, 1), (2, 2) and (3, 2). Column 3 is outside a map three
  // wide, so both right-hand values are -1.
  EXPECT_EQ(map.NeighbourhoodAt({3, 2}), (DisplayNeighbourhood<int>{21, -1, 22, -1}));
  EXPECT_EQ(map.NeighbourhoodAt({0, 0}), (DisplayNeighbourhood<int>{-1, -1, -1, 0}));
  EXPECT_EQ(map.GetTile({-1, 0}), -1);
  EXPECT_EQ(map.GetTile({0, 3}), -1);
  map.SetTile({5, 5}, 7);  // ignored, never throws
  EXPECT_EQ(map.GetTile({5, 5}), -1);
  ASSERT_NE(map.MapTransform(), nullptr);
  EXPECT_EQ(map.MapTransform()->Name(), "Dual Tilemap") << "without a parent the tiles get their own root";
  // The same four numbers in reverse order must hash differently here, so the hash has to depend
  // on position.
  EXPECT_NE(std::hash<DisplayNeighbourhood<int>>{}({1, 2, 3, 4}), std::hash<DisplayNeighbourhood<int>>{}({4, 3, 2, 1}));
}

TEST_F(DualTilemapFixture, PaintingACellRedrawsOnlyItsFourCornersAndMakesTilesThereNamedAndPlaced) {
  DualTilemap<bool> map(Config({4, 3}));
  map.SetTile({0, 0}, true);
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0], (DisplayNeighbourhood<bool>{false, false, false, true})) << "corner (0, 0) is asked first";
  // The last question is for corner (1, 1), which has the painted cell at its bottom left.
  EXPECT_EQ(asked[3], (DisplayNeighbourhood<bool>{true, false, false, false}));
  EXPECT_EQ(Tiles(map), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  const auto* tile = map.DisplayTile({1, 1});
  EXPECT_EQ(tile->GetNode().Name(), "Tile[1,1]");
  EXPECT_EQ(tile->GetNode().Parent(), &parent);
  EXPECT_EQ(tile->GetNode().LocalPosition(), glm::vec3(0.5f, 0, 0.5f)) << "on the corner between four cells";
  EXPECT_EQ(tile->Renderer()->GetMesh(), mesh);
  EXPECT_NEAR(tile->GetNode().Forward().x, 1, 1e-5) << "the generator's rotation";

  const std::size_t before = map.RefreshCount();
  map.SetTile({0, 0}, true);
  EXPECT_EQ(map.RefreshCount(), before) << "painting a painted cell costs nothing";

  map.SetTile({3, 2}, true);  // the last column and row reach the outer display column and row
  EXPECT_TRUE(map.DisplayTile({4, 3}));
  // Cells (0, 0) and (3, 2) share no corner, so each contributes four tiles.
  EXPECT_EQ(map.DisplayTileCount(), 8u);
}

TEST_F(DualTilemapFixture, TilesAreMadeWhereSomethingShowsAndKeptMeshlessWhenItEmpties) {
  DualTilemap<bool> map(Config({3, 2}));
  map.RefreshWholeDisplay();
  EXPECT_EQ(asked.size(), 4u * 3u) << "a whole refresh asks every one of the (W + 1) x (H + 1) corners";
  EXPECT_EQ(map.DisplayTileCount(), 0u) << "nothing shows, nothing is made";

  map.SetTile({1, 1}, true);
  map.SetTile({1, 1}, false);
  EXPECT_EQ(map.DisplayTileCount(), 4u);
  for (const auto& [x, y] : Tiles(map)) {
    EXPECT_EQ(map.DisplayTile({x, y})->Renderer()->GetMesh(), nullptr);
    EXPECT_NEAR(map.DisplayTile({x, y})->GetNode().Forward().z, 1, 1e-6) << "back to no rotation";
  }
  map.Dispose();
  // Flushed before counting, so nodes waiting to be destroyed are no longer children of the
  // parent.
  scene.FlushDestroyed();
  EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(DualTilemapFixture, AWallMapCountsTheOutsideAsWall) {
  DualTilemap<bool> map(Config({2, 2}, true));
  map.RefreshWholeDisplay();
  // A 2 x 2 map has 3 x 3 = 9 corners. Eight of them touch at least one outside cell.
  EXPECT_EQ(map.DisplayTileCount(), 8u) << "all but the middle corner, which sees only floor";
  EXPECT_EQ(map.NeighbourhoodAt({0, 0}), (DisplayNeighbourhood<bool>{true, true, true, false}));
  EXPECT_EQ(map.NeighbourhoodAt({2, 2}), (DisplayNeighbourhood<bool>{false, true, true, true}));
  EXPECT_EQ(map.NeighbourhoodAt({1, 1}), (DisplayNeighbourhood<bool>{false, false, false, false}));
}

}  // namespace
}  // namespace BW::Screen
