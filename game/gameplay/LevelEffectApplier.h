#pragma once
// Mirroring of a level for a pass through the loop. Only levels without custom tiles are mirrored
// (tiles would need mirroring too); the start becomes the first floor cell in column order of the
// mirrored field, not the mirror image of the old start.

#include "gameplay/FieldGrid.h"
#include "gameplay/Level.h"
#include "gameplay/LevelConfiguration.h"

namespace BW::Gameplay {

namespace LevelEffectApplier {
bool Applicable(const Level& level);
// Mirrors the field in place and moves the start; None changes nothing. A value outside the
// enumeration throws std::invalid_argument naming "effect".
void Apply(Level& level, LevelEffect effect);
void FlipHorizontal(FieldGrid& field);
void FlipVertical(FieldGrid& field);
// The first floor cell in column order (x from 0, then y from 0). A field without floor throws
// std::invalid_argument("Cannot find ball position").
GridVector CalculateStartPosition(const FieldGrid& field);
}  // namespace LevelEffectApplier

}  // namespace BW::Gameplay
