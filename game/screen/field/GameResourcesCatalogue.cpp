/*
 * Builds a wall tileset and a paint tileset for each geometry once, then picks a pair by wall mesh
 * type and puts it into a style. Styles hold shared pointers to the tilesets, so changing the
 * geometry builds no meshes and a style stays valid without the catalogue.
 */
#include "screen/field/GameResourcesCatalogue.h"

#include <stdexcept>

#include <fmt/format.h>

#include "screen/field/DualTileMeshes.h"

namespace BW::Screen {
namespace {

// Walls rise a full cell from the floor (y = -1) to the top (y = 0); paint is a thin rounded
// sheet just above the floor of its layer.
GeometryResources Geometry(float bevel, float outer, float inner, int arcs, int bevels, float paintBevel,
                           float paintOuter, float paintInner) {
  const DualTileShape walls{-1.0f, 0.0f, bevel, outer, inner, arcs, bevels};
  // Paint gets one bevel step fewer than the walls but at least one: 3 gives 2, 5 gives 4, and the
  // 1 of the flat geometry stays 1.
  const DualTileShape paint{0.004f, 0.05f, paintBevel, paintOuter, paintInner, arcs, std::max(1, bevels - 1)};
  return {BuildBooleanDualTileset(walls), BuildBooleanDualTileset(paint)};
}

}  // namespace

std::shared_ptr<GameResourcesCatalogue> GameResourcesCatalogue::BuildProcedural() {
  // The order must be default, flat, extra rounded, as in the constructor; all three have the same
  // type, so a swap would still compile.
  return std::make_shared<GameResourcesCatalogue>(Geometry(0.12f, 0.22f, 0.10f, 6, 3, 0.025f, 0.2f, 0.08f),
                                                  Geometry(0.03f, 0.03f, 0.03f, 2, 1, 0.01f, 0.02f, 0.02f),
                                                  Geometry(0.3f, 0.45f, 0.25f, 10, 5, 0.04f, 0.42f, 0.2f));
}

const GeometryResources& GameResourcesCatalogue::GetGeometryResources(WallMeshType geometry) const {
  switch (geometry) {
    case WallMeshType::Default: return default_;
    case WallMeshType::Flat: return flat_;
    case WallMeshType::ExtraRounded: return extraRounded_;
  }
  // Reached only by a value cast from outside the listed types, since each case above returns.
  throw std::out_of_range(fmt::format("geometry: {} is not a wall mesh type", static_cast<int>(geometry)));
}

GameFieldStyle GameResourcesCatalogue::ComposeStyleVariant(WallMeshType geometryType, float paintHeight) const {
  const GeometryResources& resources = GetGeometryResources(geometryType);
  return GameFieldStyle{resources.WallsTileset, resources.PaintTileset, paintHeight};
}

}  // namespace BW::Screen
