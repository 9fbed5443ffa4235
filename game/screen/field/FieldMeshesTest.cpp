/*
 * Checks the generated meshes as data, without drawing them. One test compares the background ring
 * with a table of positions, UVs and indices; the other applies the same rules on winding and cell
 * bounds to a list of pieces, so a listed builder that turns a face inwards or outgrows its cell
 * is caught.
 */
#include "screen/field/FieldMeshes.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace BW::Screen {
namespace {

TEST(FieldMeshes, TheBackgroundRingOfA5By7LevelFollowsItsTable) {
  // The field's ring: outer size (50 + 5, 50 + 7), hole (5 - 1.2, 7 - 1.2).
  const auto mesh = FieldMeshes::Background({55, 57}, {3.8f, 5.8f});
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), "Background");
  // The hole's half extents in the unit square, about 0.035 and 0.051.
  const float fx = 3.8f / 55 * 0.5f, fz = 5.8f / 57 * 0.5f;
  const glm::vec3 expected[12] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                                  {-fx, 0, -fz},     {fx, 0, -fz},     {-fx, 0, fz},     {fx, 0, fz},
                                  {-0.5f, 0, -fz},   {0.5f, 0, -fz},   {-0.5f, 0, fz},   {0.5f, 0, fz}};
  ASSERT_EQ(mesh->Vertices().size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(glm::distance(mesh->Vertices()[i], expected[i]), 0, 1e-6) << i;
    EXPECT_NEAR(glm::distance(mesh->Uvs()[i], glm::vec2(expected[i].x + 0.5f, expected[i].z + 0.5f)), 0, 1e-6) << i;
    EXPECT_NEAR(mesh->Normals()[i].y, 1, 1e-5) << "the ring faces up";
  }
  EXPECT_EQ(mesh->Triangles(), (std::vector<std::uint32_t>{0, 8, 1, 1, 8, 9, 8, 10, 4, 4, 10, 6, 10, 2, 11, 11, 2, 3, 5, 7, 9, 9, 7, 11}));
  // Each side is tried as zero on its own, because each is a divisor in the builder.
  EXPECT_FALSE(FieldMeshes::Background({0, 57}, {3.8f, 5.8f}));
  EXPECT_FALSE(FieldMeshes::Background({55, 0}, {3.8f, 5.8f}));
}

TEST(FieldMeshes, EveryPieceIsASolidInsideItsCellWithFacesLookingOut) {
  const struct {
    const char* name;
    std::shared_ptr<engine::Mesh> mesh;
    bool inCell = true;  // the arrow starts at its cell and runs on along +z
  } pieces[] = {{"floor", FieldMeshes::Floor()},         {"ball", FieldMeshes::Ball()},
                {"sticky", FieldMeshes::StickyTile()},   {"corner", FieldMeshes::CornerTile()},
                {"button", FieldMeshes::ButtonTile()},   {"portal", FieldMeshes::PortalTile()},
                {"x3", FieldMeshes::X3Tile()},           {"key", FieldMeshes::Key()},
                {"arrow", FieldMeshes::HintArrow(), false}};
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    // Stops the whole test on failure, since the lines below dereference the mesh.
    ASSERT_TRUE(piece.mesh && !piece.mesh->Empty());
    const auto& v = piece.mesh->Vertices();
    const auto& n = piece.mesh->Normals();
    const auto& t = piece.mesh->Triangles();
    // The loop looks up normals by vertex index, so the two arrays must match in length first.
    ASSERT_EQ(n.size(), v.size());
    int backwards = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      // The cross product follows the winding order, and its length is twice the triangle's area.
      const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // A triangle with almost no area has no dependable direction, so its sign would mean
      // nothing.
      if (glm::length(face) < 1e-9f) continue;
      // The sum of the three vertex normals stands for the intended outward side, which lets
      // smooth shapes pass although single normals differ from the face. A dot product of exactly
      // zero is not counted as backwards.
      backwards += glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0 ? 1 : 0;
    }
    EXPECT_EQ(backwards, 0);
    if (!piece.inCell) continue;
    // Testing both bounds catches a piece that has the right size but is shifted off centre.
    // Height is not limited here.
    EXPECT_LE(glm::max(glm::abs(piece.mesh->BoundsMin().x), glm::abs(piece.mesh->BoundsMax().x)), 0.5f + 1e-5f);
    EXPECT_LE(glm::max(glm::abs(piece.mesh->BoundsMin().z), glm::abs(piece.mesh->BoundsMax().z)), 0.5f + 1e-5f);
  }
}

}  // namespace
}  // namespace BW::Screen
