/*
 * Builds the field's meshes in code. Most tiles begin as a plan outline from Circle or
 * RoundedSquare, which Extrude raises into a bevelled solid; MeshAssembly then merges the solids
 * of a tile, placed with At, into one named mesh. Plain shapes come straight from MeshBuilder,
 * while the background uses a fixed vertex and index table. Outlines must turn from +x towards +z,
 * because Extrude derives its outward normals from that direction. The functions keep no state of
 * their own between calls.
 */
#include "screen/field/FieldMeshes.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "screen/field/MeshAssembly.h"

namespace BW::Screen::FieldMeshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// A closed upright solid from a plan outline (counter-clockwise seen from above, x and z), with a
// rounded top edge: straight sides up to height - bevel, a quarter-round, then a flat top.
std::shared_ptr<engine::Mesh> Extrude(const std::vector<glm::vec2>& outline, float height, float bevel, int bevelSteps,
                                      const std::string& name) {
  const std::size_t n = outline.size();
  std::vector<glm::vec2> normals(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Indices wrap, so the outline is treated as closed without repeating its first point. The
    // normal is taken across both neighbouring edges, which smooths the wall; a point whose two
    // neighbours coincide would leave no direction to normalise.
    const glm::vec2 prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
    const glm::vec2 along = glm::normalize(next - prev);
    normals[i] = glm::vec2(along.y, -along.x);  // outward for a counter-clockwise outline
  }
  MeshAssembly mesh;
  struct Row {
    // One ring of the wall: its distance in from the outline, its height, and the sideways and
    // upward parts of its normal. The last two are the cosine and sine of one angle, so the normal
    // keeps unit length.
    float inset, y, out, up;
  };
  // The bevel must stay below the height, or the second ring would not lie above the first.
  std::vector<Row> rows{{0, 0, 1, 0}, {0, height - bevel, 1, 0}};
  for (int s = 1; s <= bevelSteps; ++s) {
    const float a = static_cast<float>(s) / static_cast<float>(bevelSteps) * kPi / 2;
    // With height 0.3, bevel 0.06 and three steps, the first step (30 degrees) gives inset 0.008
    // and y 0.27, and the last gives inset 0.06 and y 0.3. At least one step is needed for the
    // wall to reach the flat top.
    rows.push_back({bevel * (1 - std::cos(a)), height - bevel + bevel * std::sin(a), std::cos(a), std::sin(a)});
  }
  const auto base = static_cast<std::uint32_t>(mesh.VertexCount());
  // Vertices are stored point by point, with the rows of each point from bottom to top. Row r of
  // point i is therefore at base + i * stride + r, which the triangle loop relies on.
  for (std::size_t i = 0; i < n; ++i)
    for (const Row& r : rows) {
      const glm::vec2 p = outline[i] - normals[i] * r.inset;
      mesh.Vertex({p.x, r.y, p.y}, {normals[i].x * r.out, r.up, normals[i].y * r.out});
    }
  const auto stride = static_cast<std::uint32_t>(rows.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    // Wraps to the first point so that the last strip closes the wall.
    const std::uint32_t j = (i + 1) % static_cast<std::uint32_t>(n);
    for (std::uint32_t r = 0; r + 1 < stride; ++r) {
      mesh.Triangle(base + i * stride + r, base + j * stride + r, base + j * stride + r + 1);
      mesh.Triangle(base + i * stride + r, base + j * stride + r + 1, base + i * stride + r + 1);
    }
  }
  // The top is convex for every outline drawn here, so a fan from its centre covers it.
  glm::vec2 centre(0);
  // This is the mean of the outline points, not the centre of area, so a dense arc pulls it
  // closer. Inside a convex outline either would serve as the hub.
  for (glm::vec2 p : outline) centre += p / static_cast<float>(n);
  const std::uint32_t hub = mesh.Vertex({centre.x, height, centre.y}, {0, 1, 0});
  std::vector<std::uint32_t> rim;
  for (std::size_t i = 0; i < n; ++i) {
    // The rim repeats the position of the last bevel row, so top and wall meet without a gap while
    // the top has vertices and upward normals of its own.
    const glm::vec2 p = outline[i] - normals[i] * rows.back().inset;
    rim.push_back(mesh.Vertex({p.x, height, p.y}, {0, 1, 0}));
  }
  for (std::size_t i = 0; i < n; ++i) mesh.Triangle(hub, rim[i], rim[(i + 1) % n]);
  return mesh.Finish(name);
}

std::vector<glm::vec2> Circle(float radius, int segments, glm::vec2 centre = {0, 0}) {
  std::vector<glm::vec2> out;
  // Stops one step short of a full turn, because Extrude joins the last point to the first itself.
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
    out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

// Each arc runs through both its ends, giving 4 * (arcSegments + 1) points: five segments make 24.
// The radius must stay below half, so that a straight edge remains between neighbouring arcs.
std::vector<glm::vec2> RoundedSquare(float half, float radius, int arcSegments) {
  std::vector<glm::vec2> out;
  const glm::vec2 corners[] = {{half - radius, -half + radius}, {half - radius, half - radius},
                               {-half + radius, half - radius}, {-half + radius, -half + radius}};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= arcSegments; ++i) {
      // Arc c covers 90 degrees from 90 * c - 90: the first runs from -90 to 0, the second from 0
      // to 90. The order of the corner centres must match these angles.
      const float a = (static_cast<float>(c) * 90 - 90 + 90 * static_cast<float>(i) / static_cast<float>(arcSegments)) * kPi / 180;
      out.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  return out;
}

glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1), position); }

}  // namespace

std::shared_ptr<engine::Mesh> Floor() { return engine::MeshBuilder::Plane({1, 1}, "Floor"); }

std::shared_ptr<engine::Mesh> Background(glm::vec2 size, glm::vec2 fieldSize) {
  // Guards the two divisions below, so callers must be ready for a null mesh.
  if (size.x == 0 || size.y == 0) return nullptr;
  // Half the hole's extent as a share of the outer size, since the ring itself stays in a unit
  // square. A hole 3.8 wide in a ring 55 wide gives about 0.035.
  const float fx = fieldSize.x / size.x * 0.5f, fz = fieldSize.y / size.y * 0.5f;
  // Points 0 to 3 are the outer corners, 4 to 7 the hole's corners, and 8 to 11 lie on the left
  // and right outer edges level with the hole's sides. The index table depends on this order.
  const glm::vec2 plan[12] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-fx, -fz}, {fx, -fz},
                              {-fx, fz},      {fx, fz},      {-0.5f, -fz}, {0.5f, -fz}, {-0.5f, fz}, {0.5f, fz}};
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  for (glm::vec2 p : plan) {
    vertices.push_back({p.x, 0, p.y});
    uvs.push_back({p.x + 0.5f, p.y + 0.5f});
  }
  auto mesh = std::make_shared<engine::Mesh>("Background");
  mesh->SetVertices(std::move(vertices));
  mesh->SetUvs(std::move(uvs));
  // Two triangles for each of four bands: the full-width strip at low z, the left side, the
  // full-width strip at high z, and the right side. The rectangle 4, 5, 7, 6 stays open.
  mesh->SetTriangles({0, 8, 1, 1, 8, 9, 8, 10, 4, 4, 10, 6, 10, 2, 11, 11, 2, 3, 5, 7, 9, 9, 7, 11});
  mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<engine::Mesh> Ball(float radius) { return engine::MeshBuilder::Sphere(radius, 16, 28, "Ball"); }

std::shared_ptr<engine::Mesh> StickyTile() {
  MeshAssembly parts;
  parts.Add(*Extrude(RoundedSquare(0.42f, 0.16f, 5), 0.04f, 0.03f, 2, "Pad"));
  // Droplets of goo on the pad.
  const glm::vec2 drops[] = {{-0.2f, -0.15f}, {0.18f, 0.2f}, {0.12f, -0.22f}, {-0.16f, 0.19f}};
  // The matrix flattens the sphere first and then moves it. Its half-height becomes 0.07 * 0.6 =
  // 0.042, so around y = 0.045 it spans 0.003 to 0.087: sunk into the pad, whose top is at 0.04,
  // and showing above it.
  for (glm::vec2 d : drops) parts.Add(*engine::MeshBuilder::Sphere(0.07f, 6, 10), At({d.x, 0.045f, d.y}) * glm::scale(glm::mat4(1), {1, 0.6f, 1}));
  return parts.Finish("StickyTile");
}

std::shared_ptr<engine::Mesh> CornerTile() {
  // A quarter disc in the bottom-left of the cell, its round face toward the open corner.
  std::vector<glm::vec2> outline{{-0.45f, -0.45f}, {0.45f, -0.45f}};
  const int steps = 10;
  for (int i = 0; i <= steps; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(steps) * kPi / 2;
    outline.push_back(glm::vec2(-0.45f, -0.45f) + 0.9f * glm::vec2(std::cos(a), std::sin(a)));
  }
  // Leaving both copies would put a zero-width strip in the wall and skew the normals beside it.
  // Twelve points remain: the cell's corner and eleven on the arc.
  outline.erase(outline.begin() + 1);  // the arc starts at (0.45, -0.45) itself
  return Extrude(outline, 0.3f, 0.06f, 3, "CornerTile");
}

std::shared_ptr<engine::Mesh> ButtonTile() {
  MeshAssembly parts;
  parts.Add(*Extrude(Circle(0.4f, 32), 0.05f, 0.03f, 2, "Collar"));
  // Lifted by the collar's height, so the cap stands on it and reaches y = 0.21.
  parts.Add(*Extrude(Circle(0.28f, 32), 0.16f, 0.06f, 3, "Cap"), At({0, 0.05f, 0}));
  return parts.Finish("ButtonTile");
}

std::shared_ptr<engine::Mesh> PortalTile() {
  MeshAssembly parts;
  // The ring's inner radius of 0.26 leaves a gap of 0.06 round the core of radius 0.2.
  parts.Add(*engine::MeshBuilder::Ring(0.26f, 0.44f, 40, "PortalRing"), At({0, 0.03f, 0}));
  parts.Add(*Extrude(Circle(0.2f, 32), 0.015f, 0.01f, 1, "PortalCore"));
  return parts.Finish("PortalTile");
}

std::shared_ptr<engine::Mesh> X3Tile() {
  MeshAssembly parts;
  parts.Add(*Extrude(RoundedSquare(0.42f, 0.12f, 4), 0.03f, 0.02f, 1, "Plate"));
  // Centres 0.24 apart with radius 0.1 leave 0.04 between the pips, and the outer ones end at x =
  // 0.34, within the plate's 0.42.
  for (float x : {-0.24f, 0.0f, 0.24f}) parts.Add(*engine::MeshBuilder::Sphere(0.1f, 8, 12), At({x, 0.06f, 0}));
  return parts.Finish("X3Tile");
}

std::shared_ptr<engine::Mesh> Key() {
  // Lying flat so the tilted camera sees its shape: a bow of chunky links, the shaft along +x and
  // two teeth.
  MeshAssembly parts;
  const int links = 12;
  const float bowRadius = 0.14f, thickness = 0.1f;
  const glm::vec2 bowCentre{-0.25f, 0};
  for (int i = 0; i < links; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(links) * 2 * kPi;
    const glm::vec2 at = bowCentre + bowRadius * glm::vec2(std::cos(a), std::sin(a));
    // Each link is as long as its share of the bow's circumference, about 0.073, plus 0.03 of
    // overlap. The turn is negative because a positive one about +y takes +x towards -z, while
    // these angles grow towards +z.
    parts.Add(*engine::MeshBuilder::Box({0.11f, thickness, 2 * kPi * bowRadius / links + 0.03f}),
              At({at.x, thickness / 2, at.y}) * glm::rotate(glm::mat4(1), -a, {0, 1, 0}));
  }
  // Spans x from -0.14 to 0.42, so it starts inside the bow link centred at x = -0.11 and the two
  // join.
  parts.Add(*engine::MeshBuilder::Box({0.56f, thickness, 0.11f}), At({0.14f, thickness / 2, 0}));
  // Both teeth start at z = -0.02, inside the shaft's half-width of 0.055, and reach out to -0.22
  // and -0.16.
  parts.Add(*engine::MeshBuilder::Box({0.09f, thickness, 0.2f}), At({0.37f, thickness / 2, -0.12f}));
  parts.Add(*engine::MeshBuilder::Box({0.09f, thickness, 0.14f}), At({0.22f, thickness / 2, -0.09f}));
  return parts.Finish("Key");
}

std::shared_ptr<engine::Mesh> StartPaintTile() {
  return Extrude(RoundedSquare(0.44f, 0.18f, 6), 0.075f, 0.03f, 2, "StartPaintTile");
}

std::shared_ptr<engine::Mesh> HintArrow() { return engine::MeshBuilder::Arrow(1.0f, 0.3f, 0.35f, 0.6f, "HintArrow"); }

}  // namespace BW::Screen::FieldMeshes
