/*
 * Makes tile meshes from code by collecting separate triangles in a Builder and moving them into a
 * mesh at the end. Shapes are described either as an outline in the floor plane that Prism raises
 * to a height, or segment by segment as quads around a circle. Both routes end in Triangle, which
 * settles the winding, so callers need to get the normal right but not the order of the points.
 */
#include "screen/tiles/TileMeshes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"

namespace BW::Screen::TileMeshes {

namespace {

// Collects flat-shaded faces; each face is wound clockwise seen from the side its normal points to.
struct Builder {
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;

  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal) {
    // The cross product shows which way the given order faces, and swapping two points turns it
    // round. For an up normal, the points (0,0,0), (1,0,0), (0,0,1) give (0,-1,0), so b and c are
    // swapped.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(b, c);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Vertices are never shared between triangles, even within a quad, because each face keeps its
    // own flat normal.
    for (const glm::vec3& v : {a, b, c}) {
      vertices.push_back(v);
      normals.push_back(normal);
      // The texture is projected straight down, so x and z from -0.5 to 0.5 map to 0 to 1. Points
      // on a vertical side that differ only in height get the same coordinate.
      uvs.push_back({v.x + 0.5f, v.z + 0.5f});
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
  }
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    Triangle(a, b, c, normal);
    Triangle(a, c, d, normal);
  }
  // A prism over an outline in the floor plane that is star-shaped from its first point.
  void Prism(const std::vector<glm::vec2>& outline, float height) {
    const glm::vec3 up(0, 1, 0);
    const auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    glm::vec2 centre(0);
    for (glm::vec2 p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    // The top is a fan from the first point, and an outline of n points gives n - 2 triangles. No
    // bottom is made.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i)
      Triangle(at(outline[0], height), at(outline[i], height), at(outline[i + 1], height), up);
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
      glm::vec2 n(q.y - p.y, p.x - q.x);
      // Two equal neighbouring points have no side between them, and normalizing their zero vector
      // would give invalid normals.
      if (glm::length(n) < 1e-6f) continue;
      n = glm::normalize(n);
      // Outward from the outline's middle, which is enough for the shapes made here.
      if (glm::dot(n, (p + q) * 0.5f - centre) < 0) n = -n;
      Quad(at(p, 0), at(p, height), at(q, height), at(q, 0), glm::vec3(n.x, 0, n.y));
    }
  }
  std::shared_ptr<engine::Mesh> Make(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    // The lists are moved out, so a Builder serves for one mesh only.
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

}  // namespace

std::shared_ptr<engine::Mesh> CornerWedge(float height, int segments) {
  // The concave face is the quarter circle about the cell's Right-and-Down corner.
  std::vector<glm::vec2> outline{{-0.5f, 0.5f}};
  // Both ends are included so the arc meets the cell's corners: i = 0 gives (-0.5, -0.5) and i =
  // segments gives (0.5, 0.5). The count divides the angle and must not be zero.
  for (int i = 0; i <= segments; ++i) {
    const float a = std::numbers::pi_v<float> * (1.0f - 0.5f * static_cast<float>(i) / static_cast<float>(segments));
    outline.push_back(glm::vec2(0.5f, -0.5f) + glm::vec2(std::cos(a), std::sin(a)));
  }
  Builder b;
  b.Prism(outline, height);
  return b.Make("CornerTile");
}

std::shared_ptr<engine::Mesh> Puck(float radius, float height, int segments, const char* name) {
  Builder b;
  // The bevel takes at most half the height, so some upright side is left. A radius of 0.4 and a
  // height of 0.1 give min(0.08, 0.05) = 0.05.
  const float bevel = std::min(radius * 0.2f, height * 0.5f);
  const glm::vec3 up(0, 1, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const float inner = radius - bevel;
    b.Triangle({0, height, 0}, d0 * inner + glm::vec3(0, height, 0), d1 * inner + glm::vec3(0, height, 0), up);
    // One direction halfway between the segment's two edges serves as the flat normal. There must
    // be at least three segments, as with two the edge directions cancel out.
    const glm::vec3 mid = glm::normalize((d0 + d1) * 0.5f);
    // The bevel runs inward as far as it drops, so its normal leans halfway between outward and
    // up.
    b.Quad(d0 * inner + glm::vec3(0, height, 0), d0 * radius + glm::vec3(0, height - bevel, 0),
           d1 * radius + glm::vec3(0, height - bevel, 0), d1 * inner + glm::vec3(0, height, 0), glm::normalize(mid + up));
    b.Quad(d0 * radius, d0 * radius + glm::vec3(0, height - bevel, 0), d1 * radius + glm::vec3(0, height - bevel, 0),
           d1 * radius, mid);
  }
  return b.Make(name);
}

std::shared_ptr<engine::Mesh> FlatRing(float inner, float outer, int segments) {
  return engine::MeshBuilder::Ring(inner, outer, segments, "PortalRing");
}

std::shared_ptr<engine::Mesh> KeyShape() {
  Builder b;
  const float h = 0.08f;
  // The bow: a ring of boxes round (-0.18, 0).
  const int segments = 20;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / segments;
    const glm::vec2 c(-0.18f, 0);
    const glm::vec2 i0 = c + 0.08f * glm::vec2(std::cos(a0), std::sin(a0)), i1 = c + 0.08f * glm::vec2(std::cos(a1), std::sin(a1));
    const glm::vec2 o0 = c + 0.17f * glm::vec2(std::cos(a0), std::sin(a0)), o1 = c + 0.17f * glm::vec2(std::cos(a1), std::sin(a1));
    b.Quad({i0.x, h, i0.y}, {o0.x, h, o0.y}, {o1.x, h, o1.y}, {i1.x, h, i1.y}, {0, 1, 0});
    // The bow gets a top and an outer side; no faces are made inside its hole or underneath.
    b.Quad({o0.x, 0, o0.y}, {o0.x, h, o0.y}, {o1.x, h, o1.y}, {o1.x, 0, o1.y},
           glm::normalize(glm::vec3(o0.x + o1.x - 2 * c.x, 0, o0.y + o1.y - 2 * c.y)));
  }
  // The shaft starts at x = -0.02, just inside the bow's outer edge at -0.01, so that no gap
  // shows. The two teeth below begin on the shaft's edge at z = -0.035.
  b.Prism({{-0.02f, -0.035f}, {0.36f, -0.035f}, {0.36f, 0.035f}, {-0.02f, 0.035f}}, h);
  b.Prism({{0.22f, -0.035f}, {0.27f, -0.035f}, {0.27f, -0.13f}, {0.22f, -0.13f}}, h);
  b.Prism({{0.30f, -0.035f}, {0.35f, -0.035f}, {0.35f, -0.11f}, {0.30f, -0.11f}}, h);
  return b.Make("Key");
}

}  // namespace BW::Screen::TileMeshes
