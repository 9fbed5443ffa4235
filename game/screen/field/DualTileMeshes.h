#pragma once
// The procedural meshes of the dual-grid layers. A corner tile is the unit square around a cell
// corner; each of its quadrants belongs to one of the four cells, and a shape fills the quadrants
// whose cell is set. Up to a quarter turn there are five visible shapes (one cell, a straight edge,
// two opposite cells, three cells, all four), so a tileset holds five meshes and sixteen entries:
// every neighbourhood but the empty one, each with the turn that maps its base shape onto it.
//
// Every shape is an extrusion of its outline: straight faces rising from `Base` that round over
// into a flat top at `Top` with a bevel of `Bevel`. Outside corners are rounded in plan by
// `OuterRadius`, inside corners filleted by `InnerRadius`, so neighbouring tiles meet seamlessly
// on the tile edges and the walls read as one soft block.

#include <memory>

#include "engine/render/Mesh.h"
#include "screen/field/BooleanDualTileset.h"

namespace BW::Screen {

struct DualTileShape {
  float Base = -1.0f;
  float Top = 0.0f;
  float Bevel = 0.12f;        // at most OuterRadius and the height
  float OuterRadius = 0.22f;  // in plan, at most 0.5
  float InnerRadius = 0.10f;  // in plan, above 0
  int ArcSegments = 6;
  int BevelSegments = 3;
};

enum class DualTileBase { Single, Edge, Opposite, Three, Full };

// The mesh of one base shape, in its home orientation: Single fills the top-right quadrant, Edge the
// top half, Opposite top-right and bottom-left, Three all but bottom-left.
std::shared_ptr<engine::Mesh> BuildDualTileMesh(DualTileBase base, const DualTileShape& shape);

// The sixteen-corner tileset of a shape; the empty neighbourhood has no entry (shows nothing).
std::shared_ptr<BooleanDualTileset> BuildBooleanDualTileset(const DualTileShape& shape);

}  // namespace BW::Screen
