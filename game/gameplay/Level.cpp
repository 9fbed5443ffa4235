/*
 * Turns level JSON into a Level and back, and checks the layout of a level. Parsing runs in two
 * stages: ReadLevelFormat uses a Reader to check types, sizes and number ranges, then ParseLevel
 * hands the result to CheckLevelContent for the rules between cells. ParseLevelFormat stops after
 * the first stage, so its level may still break those rules. Both stages end at the first broken
 * rule, and parsing puts the level's name in front of it. LevelToJson writes the same members that
 * the reader takes.
 */
#include "gameplay/Level.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "gameplay/LevelJson.h"

namespace BW::Gameplay {

namespace {

using Json = nlohmann::json;

// Collects the first format error; every reader returns false once one is set.
struct Reader {
  std::string error;

  // Returns false so that a reader can report and leave in one statement. The first message wins.
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  // Writes `out` only on success, so a default already there survives a failed read. `what` is the
  // path of the value, such as "field"[2][3], and opens each message.
  bool ReadInt(const Json& value, const std::string& what, std::int32_t& out) {
    // An integer too long for 64 bits reaches us as a float.
    if (value.is_number_float()) {
      const double number = value.get<double>();
      return Fail(fmt::format("{} is {}, {}", what, value.dump(),
                              std::trunc(number) == number ? "out of range" : "not an integer"));
    }
    if (!value.is_number_integer()) return Fail(fmt::format("{} is not an integer", what));
    const auto wide = value.get<std::int64_t>();
    // This test must come before the signed one: 18446744073709551615 read as a signed 64-bit
    // number becomes -1, which would pass the range check below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT32_MAX})
      return Fail(fmt::format("{} is {}, out of range", what, value.dump()));
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
      return Fail(fmt::format("{} is {}, out of range", what, value.dump()));
    out = static_cast<std::int32_t>(wide);
    return true;
  }

  bool ReadCell(const Json& value, const std::string& what, GridVector& out) {
    if (!value.is_object()) return Fail(fmt::format("{} is not an {{\"x\", \"y\"}} object", what));
    // Both members are looked up before value["x"] is used, because operator[] on a const object
    // requires the key to exist. Members other than x and y are ignored.
    for (const char* member : {"x", "y"}) {
      if (!value.contains(member)) return Fail(fmt::format("{} lacks \"{}\"", what, member));
    }
    return ReadInt(value["x"], what + ".x", out.x) && ReadInt(value["y"], what + ".y", out.y);
  }

  bool ReadCellList(const Json& root, const char* member, std::vector<GridVector>& out) {
    // A missing or null member means no tiles of this kind, and `out` stays empty.
    if (!root.contains(member) || root[member].is_null()) return true;
    const Json& list = root[member];
    if (!list.is_array()) return Fail(fmt::format("\"{}\" is not an array", member));
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      GridVector cell;
      if (!ReadCell(list[i], fmt::format("\"{}\"[{}]", member, i), cell)) return false;
      out.push_back(cell);
    }
    return true;
  }

  bool ReadPortals(const Json& root, std::vector<Level::Portal>& out) {
    if (!root.contains("portal_tiles") || root["portal_tiles"].is_null()) return true;
    const Json& list = root["portal_tiles"];
    if (!list.is_array()) return Fail("\"portal_tiles\" is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string what = fmt::format("\"portal_tiles\"[{}]", i);
      const Json& entry = list[i];
      if (!entry.is_object()) return Fail(what + " is not an object");
      if (!entry.contains("Id")) return Fail(what + " lacks \"Id\"");
      if (!entry.contains("Position")) return Fail(what + " lacks \"Position\"");
      Level::Portal portal;
      if (!ReadInt(entry["Id"], what + ".Id", portal.Id)) return false;
      if (!ReadCell(entry["Position"], what + ".Position", portal.Position)) return false;
      out.push_back(portal);
    }
    return true;
  }

  bool ReadField(const Json& root, FieldGrid& out) {
    if (!root.contains("field")) return Fail("\"field\" is missing");
    const Json& rows = root["field"];
    if (!rows.is_array()) return Fail("\"field\" is not an array of rows");
    if (rows.empty()) return Fail("\"field\" has no rows");
    // Rows must be known to be arrays before their sizes are compared: a bare number has size 1
    // and would match one-cell rows.
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (!rows[y].is_array()) return Fail(fmt::format("\"field\" row {} is not an array", y));
    }
    const std::size_t width = rows[0].size();
    if (width == 0) return Fail("\"field\" row 0 is empty");
    for (std::size_t y = 1; y < rows.size(); ++y) {
      if (rows[y].size() != width)
        return Fail(fmt::format("rows of \"field\" differ in length: row {} has {} cells, row 0 has {}", y,
                                rows[y].size(), width));
    }
    // Tested before the grid is allocated, so an oversized field costs no grid memory and both
    // sides fit the casts to int.
    if (width > kMaxLevelSide || rows.size() > kMaxLevelSide)
      return Fail(fmt::format("\"field\" is {} x {} cells, larger than the limit of {} x {}", width, rows.size(),
                              kMaxLevelSide, kMaxLevelSide));
    // Filled as a local and moved to `out` at the end, so a bad cell leaves the caller's field
    // untouched. The first row of the JSON becomes y = 0, the bottom row of the level.
    FieldGrid grid(static_cast<int>(width), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const Json& v = rows[y][x];
        const std::string what = fmt::format("\"field\"[{}][{}]", y, x);
        std::int32_t n = 0;
        if (!ReadInt(v, what, n)) return false;
        // The cast to FieldCell checks nothing, so this range test is what keeps undefined cell
        // values out of the grid.
        if (n < 0 || n > 2) return Fail(fmt::format("{} is {}, not 0, 1 or 2", what, n));
        grid.Set({static_cast<int>(x), static_cast<int>(y)}, static_cast<FieldCell>(n));
      }
    }
    out = std::move(grid);
    return true;
  }
};

LevelParseResult Reject(std::string_view levelName, std::string_view rule) {
  return {std::nullopt, fmt::format("Level \"{}\": {}", levelName, rule)};
}

// Start and tile positions come from the JSON as any 32-bit numbers and may lie outside the field,
// hence AtOrWall instead of At.
bool IsWallAt(const FieldGrid& field, GridVector cell) { return field.AtOrWall(cell) == FieldCell::Wall; }

// The format read, and whether the text named a start (its default (0, 0) is never floor).
LevelParseResult ReadLevelFormat(std::string_view text, std::string_view levelName, bool& hasStart) {
  Json root;
  std::string error;
  // The label with the level's name goes into the call, so the error comes back as it is, without
  // Reject.
  if (!ParseLevelJson(text, fmt::format("Level \"{}\"", levelName), root, error)) return {std::nullopt, error};
  if (!root.is_object()) return Reject(levelName, "not a JSON object");
  hasStart = root.contains("start_position") && !root["start_position"].is_null();

  Reader reader;
  Level level;
  if (root.contains("id") && !root["id"].is_null()) {
    if (!root["id"].is_string()) return Reject(levelName, "\"id\" is not a text");
    level.Id = root["id"].get<std::string>();
  }
  // The chain stops at the first reader that fails, so its order decides which problem is
  // reported. "max_moves" and "start_position" may be absent, which keeps the defaults of Level,
  // but a null there is an error, unlike in the tile lists.
  const bool ok = (!root.contains("max_moves") || reader.ReadInt(root["max_moves"], "\"max_moves\"", level.MaxMoves)) &&
                  (!root.contains("start_position") ||
                   reader.ReadCell(root["start_position"], "\"start_position\"", level.StartPosition)) &&
                  reader.ReadField(root, level.Field) && reader.ReadCellList(root, "sticky_tiles", level.StickyTiles) &&
                  reader.ReadCellList(root, "corner_tiles", level.CornerTiles) &&
                  reader.ReadCellList(root, "button_tiles", level.ButtonTiles) &&
                  reader.ReadPortals(root, level.PortalTiles) && reader.ReadCellList(root, "x3_tiles", level.X3Tiles);
  if (!ok) return Reject(levelName, reader.error);
  return {std::move(level), {}};
}

}  // namespace

bool Level::HasCustomTiles() const {
  return !StickyTiles.empty() || !CornerTiles.empty() || !ButtonTiles.empty() || !PortalTiles.empty() ||
         !X3Tiles.empty();
}

// Checks the format alone: the start may be on a wall and tiles may overlap. Use ParseLevel when
// the level has to satisfy CheckLevelContent.
LevelParseResult ParseLevelFormat(std::string_view text, std::string_view levelName) {
  bool hasStart = false;
  return ReadLevelFormat(text, levelName, hasStart);
}

LevelParseResult ParseLevel(std::string_view text, std::string_view levelName) {
  bool hasStart = false;
  LevelParseResult result = ReadLevelFormat(text, levelName, hasStart);
  if (!result.Ok()) return result;
  // Without this test an absent start would be reported as (0, 0) not being a floor cell, a
  // position the text never named. If (0, 0) is floor, the border rule in CheckLevelContent
  // rejects the level instead.
  if (!hasStart && IsWallAt(result.level->Field, result.level->StartPosition)) {
    return Reject(levelName, "\"start_position\" is missing");
  }
  if (auto broken = CheckLevelContent(*result.level)) return Reject(levelName, *broken);
  return result;
}

// Returns the first broken rule, or nullopt when all hold. It needs only the record, so it also
// serves levels that were not parsed from text.
std::optional<std::string> CheckLevelContent(const Level& level) {
  const FieldGrid& field = level.Field;
  if (field.Empty()) return "\"field\" has no cells";
  for (int y = 0; y < field.Height(); ++y) {
    for (int x = 0; x < field.Width(); ++x) {
      // In a 5 x 4 field the border is x = 0 or 4 and y = 0 or 3. A field one or two cells wide is
      // all border, so it cannot hold floor.
      const bool border = x == 0 || y == 0 || x == field.Width() - 1 || y == field.Height() - 1;
      if (border && IsFloor(field.At(x, y)))
        return fmt::format("floor on the border at {}", ToString({x, y}));
    }
  }
  if (IsWallAt(field, level.StartPosition))
    return fmt::format("\"start_position\" {} is not a floor cell", ToString(level.StartPosition));

  // One map for all five lists, so a cell holds at most one tile, whether the second is of the
  // same kind or another. The start position is not entered, so a tile may lie on it. The views
  // point to string literals, which outlive the map.
  std::unordered_map<GridVector, std::string_view> taken;
  auto place = [&](GridVector cell, std::string_view kind) -> std::optional<std::string> {
    if (IsWallAt(field, cell)) return fmt::format("{} at {} is not on a floor cell", kind, ToString(cell));
    auto [it, added] = taken.emplace(cell, kind);
    // emplace keeps the earlier entry, so it->second names the tile placed first: a sticky tile
    // and an x3 tile both at (2, 3) give "x3 tile at (2, 3) shares its cell with a sticky tile".
    if (!added) return fmt::format("{} at {} shares its cell with a {}", kind, ToString(cell), it->second);
    return std::nullopt;
  };
  for (GridVector c : level.StickyTiles)
    if (auto e = place(c, "sticky tile")) return e;
  for (GridVector c : level.CornerTiles)
    if (auto e = place(c, "corner tile")) return e;
  for (GridVector c : level.ButtonTiles)
    if (auto e = place(c, "button tile")) return e;
  for (const Level::Portal& p : level.PortalTiles)
    if (auto e = place(p.Position, "portal tile")) return e;
  for (GridVector c : level.X3Tiles)
    if (auto e = place(c, "x3 tile")) return e;

  for (GridVector c : level.CornerTiles) {
    const bool left = IsWallAt(field, c + GridVector::Left);
    const bool right = IsWallAt(field, c + GridVector::Right);
    const bool up = IsWallAt(field, c + GridVector::Up);
    const bool down = IsWallAt(field, c + GridVector::Down);
    // One wall must be horizontal and one vertical. Walls at left and down pass, and so do three
    // or four walls; left and right alone fail, since they face each other and form no corner.
    if (!((left || right) && (up || down)))
      return fmt::format("corner tile at {} lacks walls on two adjacent sides", ToString(c));
  }
  return std::nullopt;
}

// Writes each member even when it is empty or at its default, and does not check the level first.
std::string LevelToJson(const Level& level) {
  auto cell = [](GridVector c) { return Json{{"x", c.x}, {"y", c.y}}; };
  auto cells = [&](const std::vector<GridVector>& list) {
    // Json::array() is needed for empty lists: a default Json is null and would be written as null
    // instead of [].
    Json out = Json::array();
    for (GridVector c : list) out.push_back(cell(c));
    return out;
  };
  Json rows = Json::array();
  // Rows go out from y = 0 upwards, the order ReadField reads them in, so the level is not flipped
  // by a round trip.
  for (int y = 0; y < level.Height(); ++y) {
    Json row = Json::array();
    for (int x = 0; x < level.Width(); ++x) row.push_back(static_cast<int>(level.Field.At(x, y)));
    rows.push_back(std::move(row));
  }
  Json portals = Json::array();
  // The capitals in "Id" and "Position" matter: ReadPortals looks for exactly these keys.
  for (const Level::Portal& p : level.PortalTiles) portals.push_back(Json{{"Id", p.Id}, {"Position", cell(p.Position)}});
  // Members in the order of the level table; nlohmann's own objects would sort them.
  nlohmann::ordered_json out;
  out["id"] = level.Id;
  out["max_moves"] = level.MaxMoves;
  out["start_position"] = cell(level.StartPosition);
  out["field"] = rows;
  out["sticky_tiles"] = cells(level.StickyTiles);
  out["corner_tiles"] = cells(level.CornerTiles);
  out["button_tiles"] = cells(level.ButtonTiles);
  out["portal_tiles"] = portals;
  out["x3_tiles"] = cells(level.X3Tiles);
  // An id that is not valid UTF-8 (from a hand-built record) is written with replacement marks.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace LevelFieldUtils {
// Takes the first floor cell in the order of Cells(). A field without floor, an empty one
// included, throws, so callers must handle that or check beforehand.
GridVector FindStartPosition(const FieldGrid& field) {
  for (std::size_t i = 0; i < field.CellCount(); ++i) {
    if (IsFloor(field.Cells()[i])) return field.CellAt(i);
  }
  throw std::invalid_argument("Cannot find ball position");
}
}  // namespace LevelFieldUtils

}  // namespace BW::Gameplay
