#pragma once
// Makes levels from a seed. The floor is carved by a ball's own slides (each slide ends against a
// wall that is then kept, or on a sticky tile laid there), so the carving is a solution; the other
// tiles are dropped on the floor afterwards and the level is kept only when the full search solves
// it, it passes the shipping check and every tile kind in it matters.
// The same recipe and seed always give the same level.

#include <cstdint>
#include <optional>
#include <string>

#include "gameplay/Level.h"

namespace BW::LevelTools {

struct LevelRecipe {
  std::string id;
  int width = 7;
  int height = 9;
  int carveMoves = 6;   // slides the carving ball makes
  int minMoves = 2;     // shortest solution at least this long
  int minFloorPercent = 30;  // of the cells inside the border
  int sticky = 0;
  int corners = 0;
  int portalPairs = 0;
  int buttons = 0;
  int x3 = 0;
  int maxMoves = 0;          // shortest solution at most this long (0: no limit)
  int minTrapPercent = 0;    // of the reachable positions, at least this share are traps
  int maxTrapPercent = 100;  // and at most this share
  bool tilesRequired = false;  // a teaching level: without its sticky, corner or portal tiles it is unsolvable
  bool inLoopRange = false;  // mirrored in the loop when it has no tiles
  bool requireHint = true;   // the direction hint must lead to the end (levels without buttons or x3)
};

struct GeneratedLevel {
  Gameplay::Level level;
  std::string solution;
  int attempts = 0;
};

std::optional<GeneratedLevel> Generate(const LevelRecipe& recipe, std::uint64_t seed, int maxAttempts = 400);

}  // namespace BW::LevelTools
