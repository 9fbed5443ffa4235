#pragma once
// The check every shipped level passes, shared by the generator (which keeps only levels that
// pass) and the CI check (which proves the shipped files still do).

#include <string>
#include <vector>

#include "gameplay/Level.h"

namespace BW::LevelTools {

struct CheckReport {
  std::vector<std::string> problems;  // the level may not ship
  std::string hintFailure;            // the direction hint does not lead to the end (reported, not fatal)
};

// Seeds tried for levels with buttons or x3 tiles (where extra balls land by chance).
inline constexpr int kReplaySeeds = 200;

// Holds the level to the shipping rules and replays its stored solution through the game model:
//   - levels with buttons or x3 tiles under both swipe paces, kReplaySeeds seeds each; levels with x3
//     tiles also at 30 and 120 frames a second, which must end as at 60;
//   - other levels once; those get the direction hint, which is followed to the end;
//   - levels the loop mirrors (no tiles, `inLoopRange`) must stay solvable under all three flips.
CheckReport CheckShippedLevel(const Gameplay::Level& level, const std::string& solution, bool inLoopRange);

// The level as the loop mirrors it (the game's own mirroring): effect 1 horizontal, 2 vertical,
// 3 both; the start becomes the first floor cell in column order.
Gameplay::Level Mirrored(const Gameplay::Level& level, int effect);

}  // namespace BW::LevelTools
