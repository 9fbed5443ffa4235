// The level editor's components, and a small level laid out with them.

#include <gtest/gtest.h>

#include <map>

#include "engine/tween/TweenManager.h"
#include "gameplay/LevelText.h"
#include "screen/tiles/LevelPreview.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// A scene driven by hand through its frame loop. The loop is declared first because the tween
// manager is built on it, and so it is also destroyed last.
struct EditorScene {
  EditorScene() { scene.Attach(loop); }
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::Scene scene;
};

TEST(LevelEditor, CellElementsSnapToTheNearestCellHalvesToEven) {
  struct Case {
    glm::vec3 local;
    GridVector cell;
  };
  // Covers ties on both sides of zero: 2.5 goes down to 2 and 3.5 up to 4, while -0.5 gives 0 and
  // -1.5 gives -2. The heights differ from 0 in three cases to show that snapping flattens y.
  const Case cases[] = {{{2.5f, 0.3f, 3.5f}, {2, 4}}, {{-0.5f, -2, 0.49f}, {0, 0}}, {{-1.5f, 1, 7.51f}, {-2, 8}},
                        {{1.0f, 0, -3.0f}, {1, -3}}};
  for (const auto& c : cases) {
    EditorScene s;
    engine::Node& node = s.scene.CreateNode("Tile");
    auto& element = node.AddComponent<EdCellElement>();
    node.SetLocalPosition(c.local);
    // Read before any frame has run, so the rounding is checked apart from the snap that moves the
    // node.
    EXPECT_EQ(element.CellPosition(), c.cell);
    s.loop.Step(0.1);  // not in the frame it was added
    s.loop.Step(0.1);
    EXPECT_EQ(node.LocalPosition(), glm::vec3(c.cell.x, 0, c.cell.y));
  }
}

TEST(LevelEditor, WallListsItsMovesWithoutEmptyEntries) {
  // Each pair is the text before and after adding move 7; a text of commas alone counts as an
  // empty list.
  const std::pair<const char*, const char*> cases[] = {{"3,,5", "3,5,7"}, {"", "7"}, {",,", "7"}, {"1", "1,7"}};
  for (const auto& [before, after] : cases) {
    EditorScene s;
    // The null renderer and materials do not matter here, as AddMove works on the text alone and
    // no frame is stepped.
    auto& wall = s.scene.CreateNode("Wall").AddComponent<EdWall>(nullptr, nullptr, nullptr);
    wall.SetMoveText(before);
    wall.AddMove(7);
    EXPECT_EQ(wall.MoveText(), after) << before;
  }
}

TEST(LevelEditor, WallShowsWhetherItIsImmutableStandsOnItsCellAndStartsWithoutMoves) {
  EditorScene s;
  auto normal = std::make_shared<engine::Material>(), fixed = std::make_shared<engine::Material>();
  engine::Node& node = s.scene.CreateNode("Wall");
  auto& renderer = node.AddComponent<engine::MeshRenderer>(nullptr, normal);
  auto& wall = node.AddComponent<EdWall>(&renderer, normal, fixed);
  // Set before the first frame so that Start has something to clear.
  wall.SetMoveText("4");
  wall.CellPosition = {3, 2};
  wall.IsImmutable = true;
  s.loop.Step(0.1);
  s.loop.Step(0.1);
  EXPECT_EQ(wall.MoveText(), "");
  EXPECT_EQ(renderer.GetMaterial(), fixed);
  EXPECT_EQ(node.LocalPosition(), glm::vec3(3, 0, 2));
  // The material is chosen anew each frame, so clearing the flag brings the default one back after
  // a single step.
  wall.IsImmutable = false;
  s.loop.Step(0.1);
  EXPECT_EQ(renderer.GetMaterial(), normal);
}

TEST(LevelEditor, PortalColoursACopyOfItsMaterialOnceFromItsId) {
  EditorScene s;
  auto base = std::make_shared<engine::Material>();
  engine::Node& node = s.scene.CreateNode("Portal");
  auto& renderer = node.AddComponent<engine::MeshRenderer>(nullptr, base);
  // The cell element may be null, since colouring never asks for the tile's cell.
  auto& portal = node.AddComponent<EdPortalTile>(nullptr, 13, &renderer, base);
  s.loop.Step(0.1);
  s.loop.Step(0.1);
  const auto made = portal.ColoredMaterial();
  ASSERT_TRUE(made);
  EXPECT_EQ(renderer.GetMaterial(), made);
  EXPECT_EQ(made->color, glm::vec4(0, 1, 0, 1));
  // The base keeps its white, which shows that the colour went to a copy and other users of the
  // base are unaffected.
  EXPECT_EQ(base->color, glm::vec4(1));
  // A new id after the copy is made must change neither the material object nor its colour.
  portal.PortalId = 2;
  s.loop.Step(0.1);
  EXPECT_EQ(portal.ColoredMaterial(), made);
  EXPECT_EQ(made->color, glm::vec4(0, 1, 0, 1));
}

TEST(LevelEditor, LaysOutASmallLevelOnItsCells) {
  EditorScene s;
  TileViewFactory looks{TileViewServices{}};
  // The top text row is y = 4 and the bottom one y = 0, with x counted from the left. So C is at
  // (1, 3), the ball's start S at (1, 1), and the two 4s, a portal pair, at (5, 3) and (6, 1).
  const auto level = Gameplay::LevelFromText({"#######",
                                              "#C.T.4#",
                                              "#.###.#",
                                              "#S.B.X4",
                                              "#######"});
  EdMap& map = LayOutLevel(s.scene, nullptr, level, looks);
  s.loop.Step(0.1);
  s.loop.Step(0.1);
  // Centred on the origin: the root stands at (-W/2 + 0.5, 0, -H/2 + 0.5).
  EXPECT_EQ(map.GetNode().LocalPosition(), glm::vec3(-3, 0, -2));

  int walls = 0, immutable = 0;
  for (engine::Node* child : map.WallsParent()->Children()) {
    auto* wall = child->GetComponent<EdWall>();
    ASSERT_TRUE(wall);
    ++walls;
    // The flag adds 1 when true, so this counts the immutable walls.
    immutable += wall->IsImmutable;
    EXPECT_EQ(level.Field.At(wall->CellPosition), Gameplay::FieldCell::Wall);
    EXPECT_EQ(child->LocalPosition(), glm::vec3(wall->CellPosition.x, 0, wall->CellPosition.y));
  }
  // 7 by 5 makes 35 cells, of which 13 are not walls: five in row y = 3, two in y = 2 and six in y
  // = 1.
  EXPECT_EQ(walls, 35 - 13);
  // The immutable walls are those on the border: 7 on top, 7 below, 3 more on the left and 2 on
  // the right, where the portal at (6, 1) takes a wall's place. The three walls inside stay
  // mutable.
  EXPECT_EQ(immutable, 7 + 7 + 3 + 2);
  EXPECT_EQ(map.BallPreview()->LocalPosition(), glm::vec3(1, 0, 1));

  std::map<std::string, std::vector<GridVector>> tiles;
  // Grouped by node name, so the names given by the layout are checked along with the cells. A
  // missing name yields an empty list and fails its comparison.
  for (auto* tile : map.GetNode().GetComponentsInChildren<EdTile>()) tiles[tile->GetNode().Name()].push_back(tile->CellPosition());
  EXPECT_EQ(tiles["StickyTile"], (std::vector<GridVector>{{3, 3}}));
  EXPECT_EQ(tiles["CornerTile"], (std::vector<GridVector>{{1, 3}}));
  EXPECT_EQ(tiles["ButtonTile"], (std::vector<GridVector>{{3, 1}}));
  EXPECT_EQ(tiles["X3Tile"], (std::vector<GridVector>{{5, 1}}));
  EXPECT_EQ(tiles["PortalTile"].size(), 2u);

  // The corner at (1, 3) has walls Left and Up; the portal pair shares id 4's colour.
  auto* corner = map.GetNode().GetComponentInChildren<EdCornerTile>();
  EXPECT_EQ(corner->Map(), &map);
  EXPECT_NEAR(corner->RotationTransform()->LocalEulerAngles().y, 0.0f, 1e-4f);
  for (auto* portal : map.GetNode().GetComponentsInChildren<EdPortalTile>())
    EXPECT_EQ(portal->ColoredMaterial()->color, glm::vec4(0, 1, 1, 1));
}

}  // namespace
}  // namespace BW::Screen
