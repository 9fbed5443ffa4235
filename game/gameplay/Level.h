#pragma once
// The level record: one level file, parsed. The parser creates it; the loop's mirroring may
// rewrite Field and StartPosition before a game model is built, and after that nothing changes it.
// The game model owns it and reads its Field as the wall map; views only read it.
//
// Level files are one JSON object:
//   {"id": "...", "max_moves": 0, "start_position": {"x": 1, "y": 1},
//    "field": [[0, 0, 0], [0, 1, 0], ...],              row 0 first (the bottom row), 0/1/2 per cell
//    "sticky_tiles": [{"x", "y"}...], "corner_tiles": [...], "button_tiles": [...],
//    "portal_tiles": [{"Id": 0, "Position": {"x", "y"}}...], "x3_tiles": [...]}
// Only "field" is required. A text that breaks the content rules (see CheckLevelContent) is rejected
// with a message naming the level and the rule, and never played.
//
// Size limit: a field is at most kMaxLevelSide cells wide and kMaxLevelSide rows high. The game
// draws each cell as its own mesh and fits the field on screen; up to this size a cell stays a few
// millimetres wide on a phone and the play scene keeps its full frame rate. A larger field is
// refused with a message naming the limit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/FieldCell.h"
#include "gameplay/FieldGrid.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

inline constexpr int kMaxLevelSide = 64;

struct Level {
  // One entry of "portal_tiles": portals sharing an Id are a pair.
  struct Portal {
    std::int32_t Id = 0;
    GridVector Position;
    bool operator==(const Portal&) const = default;
  };

  std::string Id;  // empty when the file has no "id"
  std::int32_t MaxMoves = 0;
  GridVector StartPosition;
  FieldGrid Field;
  std::vector<GridVector> StickyTiles;
  std::vector<GridVector> CornerTiles;
  std::vector<GridVector> ButtonTiles;
  std::vector<Portal> PortalTiles;
  std::vector<GridVector> X3Tiles;

  int Width() const { return Field.Width(); }
  int Height() const { return Field.Height(); }
  GridVector Size() const { return Field.Size(); }
  // True when any tile list is not empty; only levels without custom tiles are mirrored in the loop.
  bool HasCustomTiles() const;

  bool operator==(const Level&) const = default;
};

// Result of reading a level text: the level, or the reason it was rejected.
struct LevelParseResult {
  std::optional<Level> level;
  std::string error;  // "Level \"<name>\": <rule>" when rejected, empty otherwise

  bool Ok() const { return level.has_value(); }
};

// Reads a level text and checks the content rules. `levelName` names the level in the error
// (usually its asset name). Never throws on bad input.
LevelParseResult ParseLevel(std::string_view text, std::string_view levelName);

// Reads a level text without the content rules: only the format (valid JSON, member types,
// a rectangular non-empty "field" of 0/1/2). For tools that want to report every rule themselves.
LevelParseResult ParseLevelFormat(std::string_view text, std::string_view levelName);

// The first content rule the level breaks, as a short text, or none:
//   every border cell is Wall; "start_position" is a floor cell; every tile lies on a floor cell,
//   at most one tile per cell; a corner tile has walls on two adjacent sides.
// An unpaired portal is allowed here: it only stops balls.
std::optional<std::string> CheckLevelContent(const Level& level);

// The level as a level file text (the members above, in table order).
std::string LevelToJson(const Level& level);

namespace LevelFieldUtils {
// The first floor cell in row order: rows from y = 0 upward, x from 0 within a row.
// A field without floor throws std::invalid_argument("Cannot find ball position").
GridVector FindStartPosition(const FieldGrid& field);
}  // namespace LevelFieldUtils

}  // namespace BW::Gameplay
