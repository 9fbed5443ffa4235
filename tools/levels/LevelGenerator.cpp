/*
 * Makes levels by trial: each attempt carves a field by simulating swipes, adds the tiles still
 * owed and passes the result through tests that throw it away at the first failure. The tests run
 * from simple counts to the solver, the shipping check and the trap measures, so costly work is
 * spent on few candidates. All draws come from one random stream in a fixed order, so adding,
 * removing or reordering a draw changes what a seed produces.
 */
#include "LevelGenerator.h"

#include <algorithm>
#include <vector>

#include "LevelCheck.h"
#include "LevelRules.h"
#include "LevelSetRules.h"
#include "LevelSolver.h"
#include "LevelStats.h"
#include "engine/random/SeededRandom.h"

namespace BW::LevelTools {

using namespace Gameplay;

namespace {

// Cuts floor out of solid wall along the path of an imagined ball. Walls that stopped an earlier
// slide are marked as kept and never carved later, so those slides go on ending where they did.
// The recipe and the random source are held by reference and must outlive the carver.
class Carver {
 public:
  Carver(const LevelRecipe& recipe, engine::SeededRandom& random)
      : recipe_(recipe), random_(random), field_(recipe.width, recipe.height), kept_(recipe.width * recipe.height, false),
        stickyLeft_(recipe.sticky), cornerLeft_(recipe.corners), portalLeft_(recipe.portalPairs) {}

  Level Carve() {
    Level level;
    level.Id = recipe_.id;
    // The outer ring is never chosen: in a field 10 wide, x falls in 1 to 8. The recipe's width
    // and height must therefore be at least 3.
    start_ = {1 + random_.Next(recipe_.width - 2), 1 + random_.Next(recipe_.height - 2)};
    field_.Set(start_, FieldCell::Empty);
    GridVector ball = start_;
    int moves = 0;
    // Blocked directions use up tries but not moves. The cap ends the loop when the ball is boxed
    // in: for 10 moves at most 80 tries, after which the level simply has fewer moves.
    for (int tries = 0; moves < recipe_.carveMoves && tries < recipe_.carveMoves * 8; ++tries) {
      if (Chain(ball, kDirections[random_.Next(4)])) ++moves;
    }
    // Only the carved part and one ring of wall around it are kept, so the camera frames the play.
    int minX = recipe_.width, minY = recipe_.height, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < field_.CellCount(); ++i) {
      if (field_.Cells()[i] == FieldCell::Wall) continue;
      const GridVector c = field_.CellAt(i);
      minX = std::min(minX, c.x), minY = std::min(minY, c.y), maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
    }
    const GridVector shift{minX - 1, minY - 1};
    // The size is the carved span plus a wall on each side. With floor in columns 3 to 6, the
    // shift is 2 and the width 6 - 3 + 3 = 6: floor lands in columns 1 to 4, with walls in 0 and
    // 5.
    level.Field = FieldGrid(maxX - minX + 3, maxY - minY + 3);
    for (std::size_t i = 0; i < field_.CellCount(); ++i) {
      if (field_.Cells()[i] != FieldCell::Wall) level.Field.Set(field_.CellAt(i) - shift, field_.Cells()[i]);
    }
    level.StartPosition = start_ - shift;
    for (GridVector c : sticky_) level.StickyTiles.push_back(c - shift);
    for (GridVector c : corners_) level.CornerTiles.push_back(c - shift);
    // Neighbours in the list form a pair, so entries 0 and 1 get id 0, and entries 2 and 3 get id
    // 1.
    for (std::size_t p = 0; p < portals_.size(); ++p) level.PortalTiles.push_back({static_cast<std::int32_t>(p / 2), portals_[p] - shift});
    return level;
  }

 private:
  // Carves one swipe's chain of slides from `ball` in `d`, moving the ball to its end; false when the
  // ball cannot go that way. A slide ends against a wall that is then kept, or on a tile; while the
  // recipe has tiles left to lay, a slide may stop on a new sticky tile part-way, enter a new portal
  // part-way and go on from its partner in a closed part of the field, or end on a new corner that
  // turns it.
  bool Chain(GridVector& ball, GridVector d) {
    // Portals and corners let one swipe go on in another leg; six legs at most keep the chain
    // finite.
    for (int leg = 0; leg < 6; ++leg) {
      std::vector<int> lengths;
      int free = 0;  // cells the slide could go before it meets a kept wall, the border or a tile
      bool onTile = false;
      for (int length = 1;; ++length) {
        const GridVector cell = ball + d * length;
        // Interior is tested first, so the lookup in kept_ stays within the field.
        if (!Interior(cell) || kept_[field_.IndexOf(cell)]) break;
        free = length;
        if (IsTile(cell)) {
          // An existing tile replaces the shorter stops found so far, so the slide runs right up
          // to it.
          lengths = {length};
          onTile = true;
          break;
        }
        // The slide can end here only when the cell after it is (and stays) a wall.
        if (field_.AtOrWall(ball + d * (length + 1)) == FieldCell::Wall) lengths.push_back(length);
      }
      const bool laySticky = !onTile && stickyLeft_ > 0 && free >= 2 && random_.Next(3) == 0;
      const bool layPortal = !onTile && !laySticky && portalLeft_ > 0 && free >= 1 && random_.Next(2) == 0;
      // A new tile may lie where no wall would stop the ball. With 5 free cells, a sticky tile
      // goes 1 to 4 cells away, short of the full run, and a portal 1 to 5.
      if (laySticky || layPortal) lengths = {1 + random_.Next(laySticky ? free - 1 : free)};
      // On the first leg nothing has been carved yet, so the swipe did not happen; on a later leg
      // the earlier ones already make it a move.
      if (lengths.empty()) return leg > 0;
      // Longer slides more often: the larger of two draws.
      const int pick = std::max(random_.Next(static_cast<int>(lengths.size())), random_.Next(static_cast<int>(lengths.size())));
      const int length = lengths[static_cast<std::size_t>(pick)];
      for (int k = 1; k <= length; ++k) field_.Set(ball + d * k, FieldCell::Empty);
      ball = ball + d * length;
      if (onTile) return true;
      if (laySticky) {
        sticky_.push_back(ball);
        --stickyLeft_;
        return true;
      }
      if (layPortal) {
        std::vector<GridVector> exits;
        for (std::size_t i = 0; i < field_.CellCount(); ++i) {
          const GridVector c = field_.CellAt(i);
          // The exit and the cell after it must both be uncarved and not kept, which gives the
          // ball at least one cell to carve when it leaves the portal in the same direction.
          if (Interior(c) && Interior(c + d) && field_.At(c) == FieldCell::Wall && !kept_[i] && !kept_[field_.IndexOf(c + d)] &&
              field_.At(c + d) == FieldCell::Wall) {
            exits.push_back(c);
          }
        }
        // Without a place for the partner no portal is laid, and its pair stays owed; the floor
        // carved so far still counts as a move.
        if (exits.empty()) return true;
        const GridVector exit = exits[static_cast<std::size_t>(random_.Next(static_cast<int>(exits.size())))];
        // Entrance and exit are added together, which keeps the list in pairs for the ids given in
        // Carve.
        portals_.push_back(ball);
        portals_.push_back(exit);
        --portalLeft_;
        field_.Set(exit, FieldCell::Empty);
        ball = exit;
        continue;
      }
      const GridVector stop = ball + d;
      // Later slides may not open the wall this one stopped against. The border needs no mark,
      // since it is never carved.
      if (Interior(stop)) kept_[field_.IndexOf(stop)] = true;
      if (cornerLeft_ > 0 && ball != start_ && random_.Next(2) == 0) {
        // Either way at a right angle to the slide: direction (1, 0) turns to (0, 1) or (0, -1).
        const GridVector side = random_.Next(2) == 0 ? GridVector{d.y, d.x} : GridVector{-d.y, -d.x};
        const GridVector back = ball - side;
        // A corner needs walls ahead and opposite the turn, and a way out on the turning side. The
        // wall behind is then kept as well, so later carving cannot undo the bend.
        const bool backIsWall = field_.AtOrWall(back) == FieldCell::Wall;
        if (backIsWall && Interior(ball + side) && !kept_[field_.IndexOf(ball + side)] && !IsTile(ball + side)) {
          if (Interior(back)) kept_[field_.IndexOf(back)] = true;
          corners_.push_back(ball);
          --cornerLeft_;
          d = side;
          continue;
        }
      }
      return true;
    }
    return true;
  }

  bool Interior(GridVector c) const { return c.x >= 1 && c.y >= 1 && c.x <= recipe_.width - 2 && c.y <= recipe_.height - 2; }
  bool IsTile(GridVector c) const {
    return std::find(sticky_.begin(), sticky_.end(), c) != sticky_.end() ||
           std::find(corners_.begin(), corners_.end(), c) != corners_.end() ||
           std::find(portals_.begin(), portals_.end(), c) != portals_.end();
  }

  const LevelRecipe& recipe_;
  engine::SeededRandom& random_;
  FieldGrid field_;
  std::vector<bool> kept_;
  GridVector start_;
  std::vector<GridVector> sticky_;
  std::vector<GridVector> corners_;
  std::vector<GridVector> portals_;  // in pairs
  int stickyLeft_ = 0;
  int cornerLeft_ = 0;
  int portalLeft_ = 0;
};

// Floor cells that hold nothing yet, start excluded, in row order.
std::vector<GridVector> FreeCells(const Level& level) {
  std::vector<GridVector> tiles(level.StickyTiles);
  tiles.insert(tiles.end(), level.CornerTiles.begin(), level.CornerTiles.end());
  tiles.insert(tiles.end(), level.ButtonTiles.begin(), level.ButtonTiles.end());
  tiles.insert(tiles.end(), level.X3Tiles.begin(), level.X3Tiles.end());
  for (const auto& p : level.PortalTiles) tiles.push_back(p.Position);
  std::vector<GridVector> free;
  for (std::size_t i = 0; i < level.Field.CellCount(); ++i) {
    const GridVector c = level.Field.CellAt(i);
    if (level.Field.At(c) == FieldCell::Wall || c == level.StartPosition) continue;
    if (std::find(tiles.begin(), tiles.end(), c) == tiles.end()) free.push_back(c);
  }
  return free;
}

bool IsWall(const Level& level, GridVector c) { return level.Field.AtOrWall(c) == FieldCell::Wall; }

// A bend of a corridor: walls on two adjacent sides, floor on the other two.
bool IsBend(const Level& level, GridVector c) {
  const bool up = IsWall(level, c + GridVector::Up), down = IsWall(level, c + GridVector::Down);
  const bool left = IsWall(level, c + GridVector::Left), right = IsWall(level, c + GridVector::Right);
  // Exactly one wall in each axis: walls up and left pass, while a straight corridor with walls up
  // and down fails because both sides are equal.
  return up != down && left != right;
}

std::optional<GridVector> Take(std::vector<GridVector> cells, engine::SeededRandom& random) {
  if (cells.empty()) return std::nullopt;
  return cells[static_cast<std::size_t>(random.Next(static_cast<int>(cells.size())))];
}

// Tops up what the carver laid: if the recipe wants 3 corners and 1 was carved, 2 are added here.
// Corners come first because they need a bend, before other tiles take those cells. On false the
// level is left partly filled, and Generate drops it.
bool PlaceTiles(Level& level, const LevelRecipe& recipe, engine::SeededRandom& random) {
  // `count` tiles on free cells that `fits`, each handed to `place`; false when the floor runs out.
  auto placeEach = [&](int count, auto fits, auto place) {
    for (int i = 0; i < count; ++i) {
      // The list is built again for each tile, so no two tiles land on one cell.
      auto free = FreeCells(level);
      std::erase_if(free, [&](GridVector c) { return !fits(c); });
      auto cell = Take(free, random);
      if (!cell) return false;
      place(i, *cell);
    }
    return true;
  };
  auto anywhere = [](GridVector) { return true; };
  return placeEach(recipe.corners - static_cast<int>(level.CornerTiles.size()), [&](GridVector c) { return IsBend(level, c); },
                   [&](int, GridVector c) { level.CornerTiles.push_back(c); }) &&
         placeEach(recipe.sticky - static_cast<int>(level.StickyTiles.size()), anywhere,
                   [&](int, GridVector c) { level.StickyTiles.push_back(c); }) &&
         placeEach(recipe.portalPairs * 2 - static_cast<int>(level.PortalTiles.size()), anywhere, [&, first = static_cast<int>(level.PortalTiles.size())](int i, GridVector c) {
           // `first` is the portal count before any is added, so numbering goes on from the carved
           // pairs: with 2 portals present, the next two get ids 2 / 2 = 1 and 3 / 2 = 1.
           level.PortalTiles.push_back({(first + i) / 2, c});
         }) &&
         placeEach(recipe.buttons, anywhere, [&](int, GridVector c) { level.ButtonTiles.push_back(c); }) &&
         placeEach(recipe.x3, anywhere, [&](int, GridVector c) { level.X3Tiles.push_back(c); });
}

}  // namespace

std::optional<GeneratedLevel> Generate(const LevelRecipe& recipe, std::uint64_t seed, int maxAttempts) {
  // Only the low 31 bits count, which keeps the value from turning negative; seeds that differ
  // only above them give the same levels.
  engine::SeededRandom random(static_cast<std::int32_t>(seed & 0x7fffffff));
  for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
    Carver carver(recipe, random);
    Level level = carver.Carve();
    const int interior = (level.Width() - 2) * (level.Height() - 2);
    const int floor = level.Field.Count(FieldCell::Empty);
    // Compared in whole numbers to avoid division: with 40 interior cells and a minimum of 50
    // percent, at least 20 must be floor.
    if (floor < 3 || floor * 100 < interior * recipe.minFloorPercent) continue;
    if (!PlaceTiles(level, recipe, random)) continue;
    if (!ShippedLevelProblems(level).empty()) continue;
    const auto solved = Solve(level, 400'000);
    if (solved.status != SolveResult::Status::Solved) continue;
    if (static_cast<int>(solved.moves.size()) < recipe.minMoves) continue;
    // A maximum of 0 means no upper limit.
    if (recipe.maxMoves > 0 && static_cast<int>(solved.moves.size()) > recipe.maxMoves) continue;
    // Set before the shipping check, so the level is checked with the move limit it will carry.
    level.MaxMoves = static_cast<std::int32_t>(solved.moves.size());
    const auto report = CheckShippedLevel(level, solved.moves, recipe.inLoopRange);
    if (!report.problems.empty()) continue;
    // Measuring means more searching, so it is skipped for levels without tiles when the trap
    // limits are the full 0 to 100.
    if (level.HasCustomTiles() || recipe.minTrapPercent > 0 || recipe.maxTrapPercent < 100) {
      const LevelMeasures measures = Measure(level, solved.moves, 400'000);
      if (measures.status == SolveResult::Status::TooLarge || !TileKindProblems(measures).empty()) continue;
      if (measures.trapShare * 100 < recipe.minTrapPercent || measures.trapShare * 100 > recipe.maxTrapPercent) continue;
      // With tilesRequired, one kind of tile that the level can be solved without is enough to
      // reject it; kinds that were not searched are not held against it.
      if (recipe.tilesRequired && std::any_of(measures.kinds.begin(), measures.kinds.end(),
                                              [](const TileKindEffect& k) { return k.searched && k.solvableWithout; })) {
        continue;
      }
    }
    // Levels with buttons or x3 tiles get through here, since the check never fills in a hint
    // failure for them.
    if (recipe.requireHint && !report.hintFailure.empty()) continue;
    return GeneratedLevel{std::move(level), solved.moves, attempt};
  }
  return std::nullopt;
}

}  // namespace BW::LevelTools
