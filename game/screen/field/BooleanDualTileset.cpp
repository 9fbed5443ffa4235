/*
 * Looks a corner up by a linear scan that copies out the first equal entry's mesh pointer and
 * rotation.
 */
#include "screen/field/BooleanDualTileset.h"

namespace BW::Screen {

std::optional<BooleanDualTileset::Match> BooleanDualTileset::FindMatch(
    const DisplayNeighbourhood<bool>& neighbourhood) const {
  for (const Entry& entry : entries_)
    if (entry.Neighbourhood == neighbourhood) return Match{entry.Mesh, entry.RotationEuler};
  return std::nullopt;
}

}  // namespace BW::Screen
