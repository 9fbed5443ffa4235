#pragma once
// Rules a level set holds to beyond each level's own: every tile kind a level has matters, no level
// repeats another (turned, mirrored or with the start moved), Hard levels are hard and Bonus levels
// easy for where they stand.

#include <string>
#include <vector>

#include "LevelStats.h"
#include "gameplay/Level.h"

namespace BW::LevelTools {

// Neighbours a marked level is ranked among, and how many of them it must beat.
inline constexpr int kRankNeighbours = 20;
inline constexpr int kRankToBeat = 16;

// The tile kinds that do not matter: sticky, corner and portal tiles whose removal leaves the level
// solvable in fewer than two more swipes, buttons the stored solution never raises, x3 tiles it
// never collects.
std::vector<std::string> TileKindProblems(const LevelMeasures& measures);

// The same text for two levels that differ only by one of the eight turns and mirrors, or only in
// the start cell (portal Ids are not told apart).
std::string LayoutKey(const Gameplay::Level& level);

// For marker 1 (Hard): "" when the level is harder than kRankToBeat of its kRankNeighbours
// neighbours in `difficulty` (the nearest by index), else why not; marker 2 (Bonus): easier.
std::string MarkerProblem(const std::vector<double>& difficulty, std::size_t index, int marker);

}  // namespace BW::LevelTools
