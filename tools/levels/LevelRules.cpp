/*
 * Checks a single level against the rules for shipping and gathers the broken ones as texts. The
 * loader's content check runs first and ends the work if it fails; after it come the paint, start,
 * corner and portal rules, each adding its own problems without stopping the others. The last rule
 * uses a walk over a graph whose nodes are pairs of cell and direction, which finds a chain of
 * slides that never stops without playing the level.
 */
#include "LevelRules.h"

#include <algorithm>
#include <array>
#include <map>

#include "gameplay/CornerTileModel.h"

namespace BW::LevelTools {

using namespace Gameplay;

// Builds three tables per cell (tile kind, corner turn, portal partner), then follows each chain
// through them. Marks left by earlier walks are reused, so no pair of cell and direction is walked
// twice.
std::optional<std::pair<GridVector, GridVector>> FirstEndlessChain(const Level& level) {
  // Every (cell, direction) a ball can go on from leads to exactly one next such place, or to a stop:
  // walk each chain once, and whatever reaches a place still on the walk being made is a loop.
  const FieldGrid& field = level.Field;
  const std::size_t cells = field.CellCount();
  enum Kind : std::uint8_t { Plain, Sticky, Corner, Portal };
  std::vector<std::uint8_t> kind(cells, Plain);
  // Directions are indexes into kDirections, and a cell that is no corner keeps them as they are.
  std::vector<std::array<std::int8_t, 4>> turn(cells, {0, 1, 2, 3});
  std::vector<std::int64_t> partner(cells, -1);
  for (GridVector c : level.StickyTiles) kind[field.IndexOf(c)] = Sticky;
  for (GridVector c : level.CornerTiles) {
    const CornerTileModel corner(c, CornerTileModel::TypeFromWalls(field, c, level.Id));
    kind[field.IndexOf(c)] = Corner;
    for (int d = 0; d < 4; ++d) {
      const GridVector to = corner.Reflect(kDirections[d]);
      // A direction that is not among the four comes out of the search as 4, which the walk below
      // takes as a stop.
      turn[field.IndexOf(c)][d] = static_cast<std::int8_t>(std::find(kDirections, kDirections + 4, to) - kDirections);
    }
  }
  // A portal's partner: the first other cell in row order holding a portal of its Id.
  std::map<std::int32_t, std::vector<std::size_t>> portalCells;
  for (const auto& portal : level.PortalTiles) portalCells[portal.Id].push_back(field.IndexOf(portal.Position));
  for (auto& [id, at] : portalCells) {
    // Row order decides the pairing: with cells 5, 9 and 12 under one Id, 5 leads to 9 while 9 and
    // 12 both lead to 5. A portal alone under its Id keeps partner -1.
    std::sort(at.begin(), at.end());
    for (std::size_t c : at) {
      kind[c] = Portal;
      for (std::size_t other : at) {
        if (other != c) {
          partner[c] = static_cast<std::int64_t>(other);
          break;
        }
      }
    }
  }
  constexpr std::int64_t kStop = -1;
  // Takes one step along a chain. A place is cell index * 4 + direction, so place 30 is cell 7
  // going in direction 2. Walls and sticky tiles stop the ball, a corner changes the direction,
  // and a portal with a partner moves the ball there with its direction kept; a portal without one
  // acts as plain floor.
  auto next = [&](std::int64_t place) -> std::int64_t {
    const auto cell = static_cast<std::size_t>(place / 4);
    int d = static_cast<int>(place % 4);
    const GridVector to = field.CellAt(cell) + kDirections[d];
    // The wall test has to come before IndexOf, since a step from the edge can leave the field.
    if (field.AtOrWall(to) == FieldCell::Wall) return kStop;
    auto index = static_cast<std::int64_t>(field.IndexOf(to));
    const std::uint8_t k = kind[static_cast<std::size_t>(index)];
    if (k == Sticky) return kStop;
    if (k == Corner) {
      d = turn[static_cast<std::size_t>(index)][static_cast<std::size_t>(d)];
      if (d < 0 || d > 3) return kStop;
    }
    if (k == Portal && partner[static_cast<std::size_t>(index)] >= 0) index = partner[static_cast<std::size_t>(index)];
    return index * 4 + d;
  };
  enum Mark : std::uint8_t { Unseen, OnWalk, Ends, Loops };
  std::vector<std::uint8_t> mark(cells * 4, Unseen);
  std::vector<std::int64_t> walk;
  for (std::size_t i = 0; i < cells; ++i) {
    if (field.Cells()[i] == FieldCell::Wall) continue;
    for (std::size_t d = 0; d < 4; ++d) {
      auto place = static_cast<std::int64_t>(i * 4 + d);
      walk.clear();
      while (place != kStop && mark[static_cast<std::size_t>(place)] == Unseen) {
        mark[static_cast<std::size_t>(place)] = OnWalk;
        walk.push_back(place);
        place = next(place);
      }
      // The walk ended at a stop, at a place known to end, or at a place it had passed itself.
      // Only the last of these is a loop, and then the places leading into the loop are marked
      // with it.
      const bool loops = place != kStop && mark[static_cast<std::size_t>(place)] != Ends;
      for (std::int64_t p : walk) mark[static_cast<std::size_t>(p)] = loops ? Loops : Ends;
      // Starts are tried in row order and then by direction, so the first hit is the one the
      // header promises.
      if (mark[i * 4 + d] == Loops) return std::make_pair(field.CellAt(i), kDirections[d]);
    }
  }
  return std::nullopt;
}

std::vector<std::string> ShippedLevelProblems(const Level& level) {
  std::vector<std::string> problems;
  if (auto broken = CheckLevelContent(level)) {
    problems.push_back(*broken);
    return problems;  // the checks below count on the content rules
  }
  const FieldGrid& field = level.Field;
  // A start cell that counts as empty is taken off, since it is no work for the player: one empty
  // cell that is the start gives 1 - 1 = 0 and is reported.
  if (field.Count(FieldCell::Empty) - (field.At(level.StartPosition) == FieldCell::Empty ? 1 : 0) <= 0) {
    problems.push_back("nothing to paint besides the start");
  }

  std::vector<GridVector> tiles;
  tiles.insert(tiles.end(), level.StickyTiles.begin(), level.StickyTiles.end());
  tiles.insert(tiles.end(), level.CornerTiles.begin(), level.CornerTiles.end());
  tiles.insert(tiles.end(), level.ButtonTiles.begin(), level.ButtonTiles.end());
  tiles.insert(tiles.end(), level.X3Tiles.begin(), level.X3Tiles.end());
  for (const auto& portal : level.PortalTiles) tiles.push_back(portal.Position);
  if (std::find(tiles.begin(), tiles.end(), level.StartPosition) != tiles.end()) {
    problems.push_back("a tile lies on the start " + ToString(level.StartPosition));
  }

  for (GridVector c : level.CornerTiles) {
    const bool up = field.AtOrWall(c + GridVector::Up) == FieldCell::Wall;
    const bool down = field.AtOrWall(c + GridVector::Down) == FieldCell::Wall;
    const bool left = field.AtOrWall(c + GridVector::Left) == FieldCell::Wall;
    const bool right = field.AtOrWall(c + GridVector::Right) == FieldCell::Wall;
    // Exactly one wall on each axis: walls above and to the left pass, while walls above and below
    // fail because up equals down.
    const bool twoAdjacent = (up != down) && (left != right);
    if (!twoAdjacent) problems.push_back("corner " + ToString(c) + " needs walls on exactly two adjacent sides");
  }

  std::map<std::int32_t, int> portalsPerId;
  for (const auto& portal : level.PortalTiles) ++portalsPerId[portal.Id];
  for (const auto& [id, count] : portalsPerId) {
    if (count != 2) {
      problems.push_back("portal Id " + std::to_string(id) + " is held by " + std::to_string(count) +
                         " portals, not two");
    }
  }

  if (auto endless = FirstEndlessChain(level)) {
    problems.push_back("endless chain from " + ToString(endless->first) + " going " + DirectionName(endless->second));
  }
  return problems;
}

}  // namespace BW::LevelTools
