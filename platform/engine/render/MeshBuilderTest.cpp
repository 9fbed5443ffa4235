/*
 * Checks the built shapes by their geometry rather than by exact vertex lists: winding against
 * normals, and extents against the requested sizes. A last test covers the Mesh rules the builders
 * depend on, namely index validation, version counting and normals derived from winding.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Every triangle's winding must agree with the normals the lit shader uses, or faces go dark or
// get culled.
void ExpectWindingMatchesNormals(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& t = mesh.Triangles();
  ASSERT_EQ(n.size(), v.size()) << mesh.Name();
  ASSERT_EQ(mesh.Uvs().size(), v.size()) << mesh.Name();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    // A triangle with almost no area has no usable direction, so its sign would be noise.
    if (glm::length(face) < 1e-7f) continue;
    // Each corner is checked, because smooth shapes such as the sphere have a different normal at
    // each one.
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, n[t[i + static_cast<std::size_t>(k)]]), 0) << mesh.Name() << " triangle " << i / 3;
  }
}

TEST(MeshBuilder, EveryShapeIsWoundTowardsItsNormals) {
  for (const auto& mesh : {MeshBuilder::Plane({2, 3}), MeshBuilder::Quad({1, 1}), MeshBuilder::Box({1, 2, 3}),
                           MeshBuilder::Ring(1, 2, 16), MeshBuilder::Sphere(0.5f, 8, 12), MeshBuilder::Arrow(3.5f, 0.4f, 1, 1)}) {
    EXPECT_FALSE(mesh->Empty()) << mesh->Name();
    ExpectWindingMatchesNormals(*mesh);
  }
}

TEST(MeshBuilder, ShapesHaveTheAskedExtents) {
  const auto box = MeshBuilder::Box({1, 2, 3});
  EXPECT_EQ(box->BoundsMin(), glm::vec3(-0.5f, -1, -1.5f));
  EXPECT_EQ(box->BoundsMax(), glm::vec3(0.5f, 1, 1.5f));
  const auto arrow = MeshBuilder::Arrow(3.5f, 0.4f, 1, 1);
  EXPECT_FLOAT_EQ(arrow->BoundsMax().z, 3.5f);
  EXPECT_FLOAT_EQ(arrow->BoundsMin().z, 0);
  const auto sphere = MeshBuilder::Sphere(0.5f, 8, 12);
  for (const auto& v : sphere->Vertices()) EXPECT_NEAR(glm::length(v), 0.5f, 1e-5f);
}

TEST(Mesh, BadIndicesAreRejectedAndEditsBumpTheVersion) {
  Mesh mesh("Background");
  mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  const auto version = mesh.Version();
  // With three vertices the highest valid index is 2.
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
  // Two indices do not make a whole triangle.
  EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  EXPECT_GT(mesh.Version(), version);
  // Edges (0, 0, 1) and (1, 0, 0) have the cross product (0, 1, 0).
  EXPECT_EQ(mesh.Normals()[0], glm::vec3(0, 1, 0));
  // Fewer vertices than the triangles use drops the triangles instead of leaving them dangling.
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_TRUE(mesh.Empty());
  EXPECT_TRUE(mesh.Normals().empty());
}

}  // namespace
}  // namespace engine
