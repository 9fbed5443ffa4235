/*
 * Builds the meshes of the dual-grid corner tiles and the tileset that picks and turns them. A
 * plan gives a shape's outline in (x, z); AddPlan sweeps it up the rows of Profile for the faces,
 * then closes the top with a cap cut into triangles by EarClip. BuildDualTileMesh clamps the shape
 * first, because the arc and bevel loops divide by their segment counts. BuildBooleanDualTileset
 * builds each base mesh once and finds, for each filled neighbourhood, the base and the number of
 * quarter turns that give it.
 */
#include "screen/field/DualTileMeshes.h"

#include "screen/field/MeshAssembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace BW::Screen {
namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a shape's outline in plan (x, z) with the normal pointing out of the filled area.
struct OutlinePoint {
  glm::vec2 p;
  glm::vec2 n;
};
using Outline = std::vector<OutlinePoint>;

// Each plan walks its outline with the filled area on the same side, so AddPlan's strips wind
// alike.
struct ShapePlan {
  Outline outline;                  // the faces, from one tile edge to another
  std::vector<glm::vec2> capClose;  // tile corners that close the top after the outline
};

// Adds segments + 1 points, both ends included, so segments must be at least 1. A fromDeg above
// toDeg walks the arc the other way. With convex false the normals point at the centre, since the
// filled area then lies outside the circle.
void AppendArc(Outline& out, glm::vec2 centre, float radius, float fromDeg, float toDeg, int segments, bool convex) {
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180;
    const glm::vec2 dir{std::cos(a), std::sin(a)};
    out.push_back({centre + dir * radius, convex ? dir : -dir});
  }
}

// The top-right quadrant with its corner at the tile centre rounded.
ShapePlan SinglePlan(const DualTileShape& s) {
  ShapePlan plan;
  const float r = s.OuterRadius;
  plan.outline.push_back({{0.5f, 0}, {0, -1}});
  AppendArc(plan.outline, {r, r}, r, -90, -180, s.ArcSegments, true);
  plan.outline.push_back({{0, 0.5f}, {-1, 0}});
  plan.capClose = {{0.5f, 0.5f}};
  return plan;
}

ShapePlan EdgePlan() {
  ShapePlan plan;
  plan.outline = {{{0.5f, 0}, {0, -1}}, {{0, 0}, {0, -1}}, {{-0.5f, 0}, {0, -1}}};
  plan.capClose = {{-0.5f, 0.5f}, {0.5f, 0.5f}};
  return plan;
}

// Everything but the bottom-left quadrant, the inside corner filleted.
ShapePlan ThreePlan(const DualTileShape& s) {
  ShapePlan plan;
  const float r = s.InnerRadius;
  plan.outline.push_back({{0, -0.5f}, {-1, 0}});
  AppendArc(plan.outline, {-r, -r}, r, 0, 90, s.ArcSegments, false);
  plan.outline.push_back({{-0.5f, 0}, {0, -1}});
  plan.capClose = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  return plan;
}

ShapePlan Turned180(ShapePlan plan) {
  for (auto& point : plan.outline) point = {-point.p, -point.n};
  for (auto& corner : plan.capClose) corner = -corner;
  return plan;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Triangles of a simple polygon (either winding), by clipping ears; collinear points are dropped.
std::vector<std::uint32_t> EarClip(const std::vector<glm::vec2>& poly) {
  std::vector<std::uint32_t> left(poly.size()), out;
  for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
  float area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) area += Cross(poly[i], poly[(i + 1) % poly.size()]);
  // The sum is twice the signed area, negative for a clockwise polygon. Turning the order round
  // makes a negative turn below mean an inward corner in either case.
  if (area < 0) std::reverse(left.begin(), left.end());
  constexpr float kEps = 1e-7f;
  while (left.size() >= 3) {
    const std::size_t n = left.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
      const glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      const float turn = Cross(b - a, c - b);
      // Repeated points land here too: with Bevel equal to OuterRadius the inset draws the whole
      // outer arc to its centre.
      if (std::abs(turn) <= kEps) {  // collinear: no triangle, just drop the point
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      if (turn < 0) continue;
      bool empty = true;
      for (std::uint32_t k : left)
        if (k != ia && k != ib && k != ic && poly[k] != a && poly[k] != b && poly[k] != c && InTriangle(poly[k], a, b, c))
          empty = false;
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: leave the rest open rather than draw across it
  }
  return out;
}

struct ProfileRow {
  float inset, y, outward, up;  // outward/up: how the normal leans
};

// Rows go from bottom to top. With the default shape they sit at y = -1 and -0.12 with no inset,
// then the bevel steps by 30 degrees: y = -0.06, about -0.016 and 0, with insets of about 0.016,
// 0.06 and 0.12.
std::vector<ProfileRow> Profile(const DualTileShape& s) {
  std::vector<ProfileRow> rows;
  // Needs Top no lower than Base, as clamp requires its limits in order.
  const float b = std::clamp(s.Bevel, 0.0f, s.Top - s.Base);
  rows.push_back({0, s.Base, 1, 0});
  // Left out if the bevel takes the full height, where it would repeat the first row.
  if (s.Top - b > s.Base) rows.push_back({0, s.Top - b, 1, 0});
  for (int i = 1; i <= s.BevelSegments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.BevelSegments) * kPi / 2;
    rows.push_back({b * (1 - std::cos(t)), s.Top - b + b * std::sin(t), std::cos(t), std::sin(t)});
  }
  return rows;
}

void AddPlan(MeshAssembly& mesh, const ShapePlan& plan, const DualTileShape& s) {
  const auto rows = Profile(s);
  const float capInset = rows.back().inset;
  // Faces: one strip per outline segment, one ring of vertices per profile row.
  std::vector<std::vector<std::uint32_t>> grid;
  for (const OutlinePoint& point : plan.outline) {
    auto& column = grid.emplace_back();
    for (const ProfileRow& row : rows) {
      const glm::vec2 at = point.p - point.n * row.inset;
      column.push_back(mesh.Vertex({at.x, row.y, at.y}, {point.n.x * row.outward, row.up, point.n.y * row.outward}));
    }
  }
  for (std::size_t i = 0; i + 1 < grid.size(); ++i)
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
      mesh.Triangle(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]);
      mesh.Triangle(grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]);
    }
  // The flat top: the outline drawn in by the bevel, closed along the tile's own edges.
  std::vector<glm::vec2> cap;
  // Points on a tile edge have normals along that edge, so the inset keeps them on it: (0.5, 0)
  // with normal (0, -1) and inset 0.12 goes to (0.5, 0.12).
  for (const OutlinePoint& point : plan.outline) cap.push_back(point.p - point.n * capInset);
  cap.insert(cap.end(), plan.capClose.begin(), plan.capClose.end());
  // The mesh already holds vertices, such as the face columns or the first half of Opposite, so
  // the cap's indices are offset.
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.VertexCount());
  for (glm::vec2 p : cap) mesh.Vertex({p.x, s.Top, p.y}, {0, 1, 0});
  const auto tris = EarClip(cap);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) mesh.Triangle(first + tris[i], first + tris[i + 1], first + tris[i + 2]);
}

DualTileShape Checked(DualTileShape s) {
  s.OuterRadius = std::clamp(s.OuterRadius, 0.001f, 0.5f);
  s.InnerRadius = std::clamp(s.InnerRadius, 0.001f, 0.5f);
  // A deeper inset would carry the outer arc's points past its centre and fold the cap's outline.
  s.Bevel = std::clamp(s.Bevel, 0.0f, s.OuterRadius);
  s.ArcSegments = std::max(s.ArcSegments, 1);
  s.BevelSegments = std::max(s.BevelSegments, 1);
  return s;
}

// Quadrant bits of a neighbourhood.
constexpr int kBL = 1, kBR = 2, kTL = 4, kTR = 8;

DisplayNeighbourhood<bool> FromMask(int m) { return {(m & kBL) != 0, (m & kBR) != 0, (m & kTL) != 0, (m & kTR) != 0}; }

// A quarter turn about +y (+z toward +x) carries top-left to top-right, top-right to bottom-right...
int QuarterTurn(int m) {
  // The top pair, 12, goes to 10, 3, 5 and back to 12.
  return ((m & kTL) ? kTR : 0) | ((m & kTR) ? kBR : 0) | ((m & kBR) ? kBL : 0) | ((m & kBL) ? kTL : 0);
}

// Each mask names the quadrants its mesh fills unturned, so it must agree with the plan
// BuildDualTileMesh uses for that base.
constexpr struct {
  DualTileBase base;
  int mask;
} kBases[] = {
    {DualTileBase::Single, kTR},
    {DualTileBase::Edge, kTL | kTR},
    {DualTileBase::Opposite, kTR | kBL},
    {DualTileBase::Three, kTL | kTR | kBR},
    {DualTileBase::Full, kBL | kBR | kTL | kTR},
};

}  // namespace

std::shared_ptr<engine::Mesh> BuildDualTileMesh(DualTileBase base, const DualTileShape& rawShape) {
  const DualTileShape s = Checked(rawShape);
  MeshAssembly mesh;
  switch (base) {
    case DualTileBase::Single:
      AddPlan(mesh, SinglePlan(s), s);
      return mesh.Finish("DualTile Single");
    case DualTileBase::Edge:
      AddPlan(mesh, EdgePlan(), s);
      return mesh.Finish("DualTile Edge");
    case DualTileBase::Opposite:
      AddPlan(mesh, SinglePlan(s), s);
      AddPlan(mesh, Turned180(SinglePlan(s)), s);
      return mesh.Finish("DualTile Opposite");
    case DualTileBase::Three:
      AddPlan(mesh, ThreePlan(s), s);
      return mesh.Finish("DualTile Three");
    // All four cells are filled, so there is no outline and no face: one quad at Top covers the
    // tile.
    case DualTileBase::Full: {
      const std::uint32_t a = mesh.Vertex({-0.5f, s.Top, -0.5f}, {0, 1, 0}), b = mesh.Vertex({0.5f, s.Top, -0.5f}, {0, 1, 0}),
                          c = mesh.Vertex({0.5f, s.Top, 0.5f}, {0, 1, 0}), d = mesh.Vertex({-0.5f, s.Top, 0.5f}, {0, 1, 0});
      mesh.Triangle(a, b, c);
      mesh.Triangle(a, c, d);
      return mesh.Finish("DualTile Full");
    }
  }
  return nullptr;
}

std::shared_ptr<BooleanDualTileset> BuildBooleanDualTileset(const DualTileShape& shape) {
  std::shared_ptr<engine::Mesh> meshes[std::size(kBases)];
  for (std::size_t i = 0; i < std::size(kBases); ++i) meshes[i] = BuildDualTileMesh(kBases[i].base, shape);
  std::vector<BooleanDualTileset::Entry> entries;
  for (int mask = 1; mask < 16; ++mask)
    for (std::size_t i = 0; i < std::size(kBases); ++i) {
      // For mask 3, the bottom pair, Single never matches and Edge goes 12, 10, 3: two turns, so
      // 180 degrees. Four turns bring a base back to its home mask, which ends the search for it.
      int turned = kBases[i].mask, turns = 0;
      while (turned != mask && turns < 4) {
        turned = QuarterTurn(turned);
        ++turns;
      }
      if (turned != mask) continue;
      entries.push_back({FromMask(mask), meshes[i], {0, 90.0f * static_cast<float>(turns), 0}});
      break;
    }
  return std::make_shared<BooleanDualTileset>(std::move(entries));
}

}  // namespace BW::Screen
