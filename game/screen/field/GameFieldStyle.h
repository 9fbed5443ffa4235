#pragma once
// The look of one field: the tilesets of its walls and paint and the height of the paint layer.
// Made from the chosen wall geometry (GameResourcesCatalogue::ComposeStyleVariant) and never changed;
// a new geometry means a new style and a whole redraw of both maps.

#include <memory>
#include <optional>

#include "screen/field/BooleanDualTileset.h"
#include "screen/field/DualTilemap.h"

namespace BW::Screen {

struct GameFieldStyle {
  std::shared_ptr<const BooleanDualTileset> WallsTileset;
  std::shared_ptr<const BooleanDualTileset> PaintTileset;
  float PaintHeight = 0.5f;

  std::optional<DisplayTileData> GetWallTile(const DisplayNeighbourhood<bool>& neighbourhood) const {
    return Compose(WallsTileset.get(), neighbourhood);
  }
  std::optional<DisplayTileData> GetPaintTile(const DisplayNeighbourhood<bool>& neighbourhood) const {
    return Compose(PaintTileset.get(), neighbourhood);
  }

 private:
  static std::optional<DisplayTileData> Compose(const BooleanDualTileset* tileset,
                                                const DisplayNeighbourhood<bool>& neighbourhood);
};

}  // namespace BW::Screen
