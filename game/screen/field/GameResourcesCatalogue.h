#pragma once
// The wall geometries the player can pick and the tilesets that draw them. The three geometries
// share the dual-grid shapes and differ in how round they are: Default, Flat (crisp blocks) and
// ExtraRounded (soft pillows). Built once; every style composed from it shares its meshes.

#include <cstdint>
#include <memory>

#include "screen/field/BooleanDualTileset.h"
#include "screen/field/GameFieldStyle.h"
#include "screen/style/WallMeshType.h"

namespace BW::Screen {

struct GeometryResources {
  std::shared_ptr<const BooleanDualTileset> WallsTileset;
  std::shared_ptr<const BooleanDualTileset> PaintTileset;
};

class GameResourcesCatalogue {
 public:
  GameResourcesCatalogue(GeometryResources defaultGeometry, GeometryResources flat, GeometryResources extraRounded)
      : default_(std::move(defaultGeometry)), flat_(std::move(flat)), extraRounded_(std::move(extraRounded)) {}

  // The game's own procedural tilesets for the three geometries.
  static std::shared_ptr<GameResourcesCatalogue> BuildProcedural();

  const GeometryResources& DefaultGeometryResources() const { return default_; }
  const GeometryResources& FlatGeometryResources() const { return flat_; }
  const GeometryResources& ExtraRoundedGeometryResources() const { return extraRounded_; }

  // Throws std::out_of_range naming "geometry" for a value that is none of the three.
  const GeometryResources& GetGeometryResources(WallMeshType geometry) const;
  GameFieldStyle ComposeStyleVariant(WallMeshType geometryType, float paintHeight) const;

 private:
  GeometryResources default_, flat_, extraRounded_;
};

}  // namespace BW::Screen
