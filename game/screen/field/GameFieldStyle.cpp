/*
 * Turns a tileset match into a tile: no tileset or no matching entry gives no tile; otherwise the
 * tile takes the entry's mesh and its Euler degrees as a rotation.
 */
#include "screen/field/GameFieldStyle.h"

#include "engine/scene/Math.h"

namespace BW::Screen {

std::optional<DisplayTileData> GameFieldStyle::Compose(const BooleanDualTileset* tileset,
                                                       const DisplayNeighbourhood<bool>& neighbourhood) {
  if (!tileset) return std::nullopt;
  auto match = tileset->FindMatch(neighbourhood);
  if (!match) return std::nullopt;
  return DisplayTileData{match->Mesh, engine::EulerDegrees(match->RotationEuler)};
}

}  // namespace BW::Screen
