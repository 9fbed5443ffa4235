#pragma once
// What a shipped level must hold to beyond the loader's content rules: every tile kind behaves the
// same in the hint's search and in play, and no swipe can start a chain that never ends.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/Level.h"

namespace BW::LevelTools {

// Every rule the level breaks, as short texts; empty when it may ship.
//   - the loader's content rules (border, start, tiles on floor, one tile per cell, corner walls);
//   - something to paint besides the start, and no tile on the start;
//   - a corner has walls on exactly two adjacent sides and floor on the other two;
//   - each portal Id is held by exactly two portals (three would pair differently in the hint and in play);
//   - no floor cell and direction whose slide comes back to where it went on from (facing portals,
//     a ring of corners).
std::vector<std::string> ShippedLevelProblems(const Gameplay::Level& level);

// The first floor cell (row order) and direction (Up, Right, Down, Left) whose chain of slides never
// ends, as the hint's graph plays it; none when every chain ends. Linear in the level's size.
std::optional<std::pair<Gameplay::GridVector, Gameplay::GridVector>> FirstEndlessChain(const Gameplay::Level& level);

}  // namespace BW::LevelTools
