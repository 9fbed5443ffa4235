#pragma once
// Levels as text pictures, for tests, tools and debugging. One string per row, the top row
// (highest y) first, as the level looks on screen:
//   '#' wall   '.' floor   '+' painted floor   'S' start (floor)
//   'T' sticky   'C' corner   'B' button   'X' x3 tile   '0'..'9' portal with that Id
// Tile lists come out in row order from y = 0 upward, x within a row.

#include <string>
#include <vector>

#include "gameplay/IGameModel.h"
#include "gameplay/Level.h"

namespace BW::Gameplay {

// Builds a level from its picture; an unknown character is a programming error (std::invalid_argument).
// The start is (0, 0) when the picture has no 'S'.
Level LevelFromText(const std::vector<std::string>& rowsTopFirst, std::string id = "text");

// The level's picture, one line per row ending in '\n' (the inverse of LevelFromText). Portal Ids
// are shown by their last digit.
std::string LevelToText(const Level& level);

// The model's live cells as a picture, top row first: '#' wall, '.' empty, '+' painted, with the
// balls drawn over them as 'o' (ball 0 as '@'), the key as 'k' and raised buttons as '^'.
std::string RenderModelText(const IGameModel& model);

}  // namespace BW::Gameplay
