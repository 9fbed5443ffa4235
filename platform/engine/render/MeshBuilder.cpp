/*
 * Generates vertex, UV, index and normal arrays for simple shapes and passes them to one helper
 * that fills a shared Mesh. The flat shapes use fixed corner lists, while box, ring and sphere are
 * built in loops. Box, ring and sphere supply their own normals; plane, quad and arrow have them
 * derived from the triangles, so there the index order decides both the front side and the
 * lighting. No state is kept between calls.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Vertices go in before triangles because Mesh rejects indices beyond the vertices it holds. An
// empty normals list means they are derived from the triangles, so that step comes last.
std::shared_ptr<Mesh> Make(std::string name, std::vector<glm::vec3> vertices, std::vector<glm::vec2> uvs,
                           std::vector<std::uint32_t> triangles, std::vector<glm::vec3> normals = {}) {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetVertices(std::move(vertices));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  if (normals.empty())
    mesh->RecalculateNormals();
  else
    mesh->SetNormals(std::move(normals));
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Plane(glm::vec2 size, std::string name) {
  const float hx = size.x / 2, hz = size.y / 2;
  // For positive sizes the first triangle's edges are (0, 0, 2hz) and (2hx, 0, 2hz); their cross
  // product is (0, 4·hx·hz, 0), which is +y.
  return Make(std::move(name), {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}},
              {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> MeshBuilder::Quad(glm::vec2 size, std::string name) {
  const float hx = size.x / 2, hy = size.y / 2;
  // Same corner order as Plane, but with y in place of z the cross product becomes (0, 0,
  // -4·hx·hy), hence the -z front.
  return Make(std::move(name), {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}},
              {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> MeshBuilder::Box(glm::vec3 size, std::string name) {
  const glm::vec3 h = size / 2.0f;
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  // Each face: its normal n and two in-plane axes u, v with cross(v, u) == n, so (0, v, u+v) is clockwise.
  const glm::vec3 faces[6][3] = {
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : faces) {
    const glm::vec3 n = face[0], u = face[1], v = face[2];
    // Keep clockwise-from-front whatever sign the table's axes have.
    const bool flip = glm::dot(glm::cross(v, u), n) < 0;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // n has one non-zero component, so n * h picks the half-size on that axis: size (1, 2, 3) puts
    // the +y face's centre at (0, 1, 0).
    const glm::vec3 centre = n * h;
    const glm::vec3 du = u * h, dv = v * h;
    // Faces do not share corners, since each face needs its own normal and UVs there.
    vertices.insert(vertices.end(), {centre - du - dv, centre - du + dv, centre + du + dv, centre + du - dv});
    uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    normals.insert(normals.end(), 4, n);
    // In this table cross(v, u) equals n for the top and bottom faces and -n for the four sides,
    // which therefore take the swapped order below.
    if (!flip)
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return Make(std::move(name), std::move(vertices), std::move(uvs), std::move(triangles), std::move(normals));
}

std::shared_ptr<Mesh> MeshBuilder::Ring(float innerRadius, float outerRadius, int segments, std::string name) {
  segments = std::max(segments, 3);
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  // Inclusive upper bound: the last pair repeats the first position with u = 1 instead of 0, so
  // the texture closes without running backwards. 16 segments give 34 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float s = std::sin(a), c = std::cos(a);
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    vertices.push_back({s * innerRadius, 0, c * innerRadius});
    vertices.push_back({s * outerRadius, 0, c * outerRadius});
    uvs.push_back({u, 0});
    uvs.push_back({u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const auto in0 = static_cast<std::uint32_t>(2 * i), out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
    // Angle grows clockwise seen from above (+z towards +x), so inner -> outer -> next outer is clockwise.
    triangles.insert(triangles.end(), {in0, out0, out1, in0, out1, in1});
  }
  return Make(std::move(name), std::move(vertices), std::move(uvs), std::move(triangles),
              std::vector<glm::vec3>(static_cast<std::size_t>(2 * (segments + 1)), glm::vec3(0, 1, 0)));
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int rings, int segments, std::string name) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  const float pi = std::numbers::pi_v<float>;
  for (int r = 0; r <= rings; ++r) {
    const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
      // Already unit length, so it serves as the normal and, scaled by the radius, as the
      // position.
      const glm::vec3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
      vertices.push_back(n * radius);
      normals.push_back(n);
      uvs.push_back({static_cast<float>(s) / static_cast<float>(segments), 1 - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      const auto b = a + row;
      // b is the next ring down and +1 the next azimuth step; this order faces outwards.
      if (r != 0) triangles.insert(triangles.end(), {a, b + 1, a + 1});
      // Beside a pole one triangle of the cell collapses to a line and is skipped. With at least 2
      // rings no cell loses both; 8 rings and 12 segments give 12 * 14 = 168 triangles.
      if (r != rings - 1) triangles.insert(triangles.end(), {a, b, b + 1});
    }
  return Make(std::move(name), std::move(vertices), std::move(uvs), std::move(triangles), std::move(normals));
}

std::shared_ptr<Mesh> MeshBuilder::Arrow(float length, float shaftWidth, float headLength, float headWidth,
                                         std::string name) {
  // A head longer than the arrow is cut to its length, leaving a shaft of length zero. std::clamp
  // requires length >= 0.
  headLength = std::clamp(headLength, 0.0f, length);
  const float shaftEnd = length - headLength;
  const float hs = shaftWidth / 2, hh = headWidth / 2;
  std::vector<glm::vec3> vertices = {{-hs, 0, 0}, {-hs, 0, shaftEnd}, {hs, 0, shaftEnd}, {hs, 0, 0},
                                     {-hh, 0, shaftEnd}, {0, 0, length}, {hh, 0, shaftEnd}};
  std::vector<glm::vec2> uvs;
  // The head spans u from 0 to 1 and a narrower shaft sits in the middle: width 0.4 against a head
  // of 1 covers 0.3 to 0.7. Zero width or length falls back to a constant instead of dividing by
  // zero.
  for (const auto& v : vertices) uvs.push_back({headWidth > 0 ? v.x / headWidth + 0.5f : 0.5f, length > 0 ? v.z / length : 0});
  return Make(std::move(name), std::move(vertices), std::move(uvs), {0, 1, 2, 0, 2, 3, 4, 5, 6});
}

}  // namespace engine
