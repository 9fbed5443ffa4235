/*
 * Checks the tilesets at three levels: lookup in a hand-made one, choice of geometry in the
 * catalogue, and the shape of the generated meshes. The shape test asks for a tile through a
 * style, as the field does, then projects its turned triangles onto the ground plane and probes
 * points in each quadrant. That way a wrong mesh and a wrong rotation both show up as covered or
 * bare ground in the wrong place.
 */
#include "screen/field/GameResourcesCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/MeshBuilder.h"
#include "engine/scene/Math.h"

namespace BW::Screen {
namespace {

TEST(BooleanDualTileset, TheFirstEntryOfANeighbourhoodWinsAndAnUnlistedOneShowsNothing) {
  auto first = engine::MeshBuilder::Box({1, 1, 1}), second = engine::MeshBuilder::Box({2, 2, 2});
  const DisplayNeighbourhood<bool> corner{false, false, false, true};
  // The wanted neighbourhood is listed twice with different meshes and turns, behind an entry that
  // does not match, so both the skipping and the first-wins rule are exercised.
  BooleanDualTileset tileset({{{true, true, true, true}, second, {0, 0, 0}},
                              {corner, first, {0, 90, 0}},
                              {corner, second, {0, 180, 0}}});
  auto match = tileset.FindMatch(corner);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->Mesh, first);
  EXPECT_EQ(match->RotationEuler, glm::vec3(0, 90, 0));
  EXPECT_FALSE(tileset.FindMatch({true, false, false, false}));

  const GameFieldStyle style{std::make_shared<BooleanDualTileset>(tileset), nullptr, 0.5f};
  auto tile = style.GetWallTile(corner);
  ASSERT_TRUE(tile);
  // A turn of 90 degrees about the up axis carries +z onto +x, so the x of the turned vector is 1.
  EXPECT_NEAR((tile->Rotation * glm::vec3(0, 0, 1)).x, 1, 1e-5) << "Euler degrees become the tile's rotation";
  EXPECT_FALSE(style.GetPaintTile(corner)) << "a style without a paint tileset shows no paint";
}

TEST(GameResourcesCatalogue, AValueOutsideTheThreeGeometriesIsAnOutOfRangeErrorNamingGeometry) {
  auto catalogue = GameResourcesCatalogue::BuildProcedural();
  try {
    // The cast makes a value no case of the switch handles, which leads to the throw behind it.
    catalogue->GetGeometryResources(static_cast<WallMeshType>(3));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("geometry"), std::string::npos) << e.what();
  }
  const GameFieldStyle style = catalogue->ComposeStyleVariant(WallMeshType::Flat, 0.25f);
  // Equal shared pointers mean the style uses the catalogue's own tileset and not a rebuilt copy.
  EXPECT_EQ(style.WallsTileset, catalogue->FlatGeometryResources().WallsTileset);
  EXPECT_EQ(style.PaintTileset, catalogue->FlatGeometryResources().PaintTileset);
  EXPECT_EQ(style.PaintHeight, 0.25f);
}

// Does any triangle of the mesh, turned by `rotation` and seen from above, cover the plan point?
bool Covers(const engine::Mesh& mesh, const glm::quat& rotation, glm::vec2 at, bool topOnly, float top) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  auto plan = [&](std::uint32_t i) {
    const glm::vec3 p = rotation * v[i];
    return glm::vec2(p.x, p.z);
  };
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    // Height is read from the unturned vertices, which is valid for turns about the up axis only.
    // A triangle counts as top when all three corners are at that height, so a bevel that merely
    // touches the top is skipped.
    if (topOnly && (std::abs(v[t[i]].y - top) > 1e-5f || std::abs(v[t[i + 1]].y - top) > 1e-5f ||
                    std::abs(v[t[i + 2]].y - top) > 1e-5f))
      continue;
    const glm::vec2 a = plan(t[i]), b = plan(t[i + 1]), c = plan(t[i + 2]);
    // Twice the signed area of the triangle p, q, r; the sign tells on which side of the line p to
    // q the point r lies. For (0, 0), (1, 0), (0, 1) it is 1, and with the last two swapped it is
    // -1.
    auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    if (std::abs(side(a, b, c)) < 1e-6f) continue;  // an upright face hides nothing from above
    const float d1 = side(a, b, at), d2 = side(b, c, at), d3 = side(c, a, at);
    // The point is inside when it lies on the same side of all three edges. Both signs are
    // accepted, so the winding does not matter here, and a point on an edge counts as covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

// Every tileset of every geometry: each of the fifteen visible neighbourhoods gets a mesh whose top
// covers exactly its set quadrants once turned, with faces that point the way their normals do.
TEST(GameResourcesCatalogue, EveryGeometryDrawsEachNeighbourhoodOverItsOwnQuadrants) {
  auto catalogue = GameResourcesCatalogue::BuildProcedural();
  // The top heights repeat the upper heights given to the wall and paint shapes in
  // GameResourcesCatalogue.cpp, 0 and 0.05, and must change with them.
  const struct {
    const char* name;
    std::shared_ptr<const BooleanDualTileset> tileset;
    float top;
  } layers[] = {
      {"Default walls", catalogue->DefaultGeometryResources().WallsTileset, 0.0f},
      {"Default paint", catalogue->DefaultGeometryResources().PaintTileset, 0.05f},
      {"Flat walls", catalogue->FlatGeometryResources().WallsTileset, 0.0f},
      {"Flat paint", catalogue->FlatGeometryResources().PaintTileset, 0.05f},
      {"ExtraRounded walls", catalogue->ExtraRoundedGeometryResources().WallsTileset, 0.0f},
      {"ExtraRounded paint", catalogue->ExtraRoundedGeometryResources().PaintTileset, 0.05f},
  };
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.name);
    ASSERT_TRUE(layer.tileset);
    // The tileset fills both slots, so GetWallTile can serve the wall and the paint layers alike.
    const GameFieldStyle style{layer.tileset, layer.tileset, 0.5f};
    EXPECT_FALSE(style.GetWallTile({false, false, false, false})) << "an empty corner makes no tile";
    for (int mask = 1; mask < 16; ++mask) {
      SCOPED_TRACE(mask);
      // Each bit of the mask is one quadrant: 9 = 1 + 8 sets bottom-left and top-right, the
      // diagonal case. Starting at 1 leaves out the empty neighbourhood checked above.
      const DisplayNeighbourhood<bool> n{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
      const auto tile = style.GetWallTile(n);
      ASSERT_TRUE(tile && tile->Mesh && !tile->Mesh->Empty());
      const struct {
        bool set;
        glm::vec2 centre;
      } quadrants[] = {{n.BottomLeft, {-1, -1}}, {n.BottomRight, {1, -1}}, {n.TopLeft, {-1, 1}}, {n.TopRight, {1, 1}}};
      // A set quadrant is probed at 0.45 of the half-unit tile and only flat top counts. An unset
      // one is probed nearer the middle, at 0.3, where any face that is not upright counts, so a
      // bevel or rounding spilling over is caught too.
      for (const auto& q : quadrants) {
        // The outer corner of a set quadrant is flat top; the middle of an unset one is bare floor.
        if (q.set) EXPECT_TRUE(Covers(*tile->Mesh, tile->Rotation, q.centre * 0.45f, true, layer.top)) << q.centre.x << "," << q.centre.y;
        else EXPECT_FALSE(Covers(*tile->Mesh, tile->Rotation, q.centre * 0.3f, false, layer.top)) << q.centre.x << "," << q.centre.y;
      }
      const auto& v = tile->Mesh->Vertices();
      const auto& normals = tile->Mesh->Normals();
      const auto& t = tile->Mesh->Triangles();
      // Must hold before the loop below, which indexes the normals with vertex indices.
      ASSERT_EQ(normals.size(), v.size());
      int backwards = 0;
      for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The cross product points to the side from which the triangle winds counter-clockwise. It
        // is compared with the sum of the three corner normals, since on a rounded edge these may
        // differ from each other.
        const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        backwards += glm::dot(face, normals[t[i]] + normals[t[i + 1]] + normals[t[i + 2]]) < 0 ? 1 : 0;
      }
      EXPECT_EQ(backwards, 0);
      // A tile spans half a unit each way from its centre; a vertex beyond that would reach into
      // the neighbouring tile.
      for (const glm::vec3& p : v) EXPECT_TRUE(std::abs(p.x) <= 0.5f + 1e-5f && std::abs(p.z) <= 0.5f + 1e-5f) << "inside its tile";
    }
  }
}

}  // namespace
}  // namespace BW::Screen
