/*
 * Builds the preview of a level as one node tree: a centred root holding the floor, a parent for
 * the walls, the ball's start and the tiles. It first makes one template function per kind of
 * object, then creates the EdMap that holds those templates, and only then calls the same
 * templates to put the level's own content on the grid. That order matters for corners, whose
 * template needs the finished map. Templates build an object on a default cell, and the placing
 * code afterwards gives it its real cell, id or angle.
 */
#include "screen/tiles/LevelPreview.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/CornerTileModel.h"

namespace BW::Screen {

using engine::Node;
using engine::Scene;
using Gameplay::GridVector;

namespace {

std::shared_ptr<engine::Material> Colored(const char* name, glm::vec4 color) {
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  material->color = color;
  return material;
}

// An object on a cell: the node with its cell element, placed there.
Node& OnCell(Scene& scene, Node& parent, const char* name, GridVector cell, EdCellElement*& element) {
  Node& node = scene.CreateNode(name, &parent);
  element = &node.AddComponent<EdCellElement>();
  element->SetCellPosition(cell);
  return node;
}

}  // namespace

EdMap& LayOutLevel(Scene& scene, Node* parent, const Gameplay::Level& level, TileViewFactory& looks) {
  const int w = level.Width(), h = level.Height();
  Node& root = scene.CreateNode("EdMap", parent);
  // Shifts cell (0, 0) so that the middle of the grid falls on the parent's origin. With a width
  // of 5 the root sits at x = -2 and cells 0 to 4 land on -2 to 2; with a width of 4 they land on
  // -1.5 to 1.5.
  root.SetLocalPosition({-w * 0.5f + 0.5f, 0, -h * 0.5f + 0.5f});

  Node& floor = scene.CreateNode("Floor", &root);
  floor.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Plane({static_cast<float>(w), static_cast<float>(h)}, "EdFloor"),
                                           Colored("EdFloor", {0.97f, 0.95f, 0.91f, 1}));
  // The floor hangs under the shifted root, so it has to move back to the grid's middle: for a
  // width of 5 that is +2 against the root's -2. It lies slightly below y = 0 so that it does not
  // share a plane with things standing at that height.
  floor.SetLocalPosition({(w - 1) * 0.5f, -0.01f, (h - 1) * 0.5f});

  auto wallMesh = engine::MeshBuilder::Box({0.96f, 0.5f, 0.96f}, "EdWall");
  auto wallMaterial = Colored("EdWall", {0.36f, 0.4f, 0.55f, 1});
  auto immutableMaterial = Colored("EdWallImmutable", {0.22f, 0.24f, 0.32f, 1});
  auto ballMesh = engine::MeshBuilder::Sphere(0.38f, 16, 24, "EdBall");
  auto ballMaterial = Colored("EdBall", {0.92f, 0.24f, 0.38f, 1});

  EdMap::Templates templates;
  // The meshes and materials are captured by value as shared pointers, because the map keeps using
  // the templates after this function has returned. Walls made from one template share these
  // assets.
  templates.wall = [wallMesh, wallMaterial, immutableMaterial](Scene& s, Node& p) -> Node& {
    Node& node = s.CreateNode("Wall", &p);
    Node& body = s.CreateNode("Body", &node);
    body.SetLocalPosition({0, 0.25f, 0});
    auto& renderer = body.AddComponent<engine::MeshRenderer>(wallMesh, wallMaterial);
    node.AddComponent<EdWall>(&renderer, wallMaterial, immutableMaterial);
    return node;
  };
  templates.sticky = [&looks](Scene& s, Node& p) -> Node& {
    EdCellElement* element = nullptr;
    Node& node = OnCell(s, p, "StickyTile", {}, element);
    looks.StickyLook(s, node);
    node.AddComponent<EdStickyTile>(element);
    return node;
  };
  templates.button = [&looks](Scene& s, Node& p) -> Node& {
    EdCellElement* element = nullptr;
    Node& node = OnCell(s, p, "ButtonTile", {}, element);
    looks.ButtonLook(s, node);
    node.AddComponent<EdButtonTile>(element);
    return node;
  };
  templates.x3 = [&looks](Scene& s, Node& p) -> Node& {
    EdCellElement* element = nullptr;
    Node& node = OnCell(s, p, "X3Tile", {}, element);
    looks.X3Look(s, node);
    node.AddComponent<EdX3Tile>(element);
    return node;
  };
  // The map is known once it exists; the corner template asks for it then.
  auto mapHolder = std::make_shared<EdMap*>(nullptr);
  // Captures the holder, not the map's address, since there is no map yet. The pointer is read
  // when the template runs, so a corner made before the holder is filled would get a null map.
  templates.corner = [&looks, mapHolder](Scene& s, Node& p) -> Node& {
    EdCellElement* element = nullptr;
    Node& node = OnCell(s, p, "CornerTile", {}, element);
    Node& rotation = looks.CornerLook(s, node);
    node.AddComponent<EdCornerTile>(element, &rotation, 0.0f, *mapHolder);
    return node;
  };
  templates.portal = [&looks](Scene& s, Node& p) -> Node& {
    EdCellElement* element = nullptr;
    Node& node = OnCell(s, p, "PortalTile", {}, element);
    Node& look = looks.PortalLook(s, node, glm::vec4(1));
    // Relies on PortalLook naming its rim node "Ring" and giving it a renderer; neither pointer is
    // checked here. The id of 0 is only a start value.
    auto* ring = look.Find("Ring")->GetComponent<engine::MeshRenderer>();
    node.AddComponent<EdPortalTile>(element, 0, ring, ring->GetMaterial());
    return node;
  };

  Node& walls = scene.CreateNode("Walls", &root);
  Node& ball = scene.CreateNode("BallPreview", &root);
  Node& ballBody = scene.CreateNode("Body", &ball);
  ballBody.AddComponent<engine::MeshRenderer>(ballMesh, ballMaterial);
  ballBody.SetLocalPosition({0, 0.38f, 0});
  ball.SetLocalPosition({static_cast<float>(level.StartPosition.x), 0, static_cast<float>(level.StartPosition.y)});

  // The templates are passed without a move because the loops below still call them.
  auto& map = root.AddComponent<EdMap>(templates, &walls, &ball, nullptr);
  *mapHolder = &map;
  Node& deadEnds = scene.CreateNode("DeadEnds", &root);
  // The dead-ends view needs the map's address and the map needs the view, so the map is created
  // with null and joined to the view here.
  map.SetDeadEndsView(&deadEnds.AddComponent<EdDeadEnds>(EdTemplate{}, &map));

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (level.Field.At(x, y) != Gameplay::FieldCell::Wall) continue;
      auto* wall = templates.wall(scene, walls).GetComponent<EdWall>();
      wall->CellPosition = {x, y};
      // Cells on the outer edge are the immutable ones. In a 5 by 5 level a wall at (0, 3) is
      // immutable and one at (2, 2) is not.
      wall->IsImmutable = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      wall->Refresh();
    }
  }
  // Overwrites the default cell that the template gave its element, so the node must carry an
  // EdCellElement.
  const auto place = [&](const EdTemplate& make, GridVector cell) -> Node& {
    Node& node = make(scene, root);
    node.GetComponent<EdCellElement>()->SetCellPosition(cell);
    return node;
  };
  for (GridVector cell : level.StickyTiles) place(templates.sticky, cell);
  for (GridVector cell : level.ButtonTiles) place(templates.button, cell);
  for (GridVector cell : level.X3Tiles) place(templates.x3, cell);
  for (GridVector cell : level.CornerTiles) {
    auto* corner = place(templates.corner, cell).GetComponent<EdCornerTile>();
    // Laid out from a file, the corner starts turned the way the game will turn it.
    const auto type = Gameplay::CornerTileModel::TypeFromWalls(level.Field, cell, level.Id);
    corner->RotationTransform()->SetLocalEulerAngles({0, CornerTile::AngleOf(type) + corner->RotationOffset(), 0});
  }
  for (const auto& portal : level.PortalTiles) {
    auto* tile = place(templates.portal, portal.Position).GetComponent<EdPortalTile>();
    // The id replaces the template's 0 before the refresh, so that the refresh works from the real
    // pair.
    tile->PortalId = portal.Id;
    tile->Refresh();
  }
  return map;
}

}  // namespace BW::Screen
