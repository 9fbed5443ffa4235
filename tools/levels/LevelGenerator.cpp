#include "LevelGenerator.h"

#include <algorithm>
#include <vector>

#include "LevelCheck.h"
#include "LevelRules.h"
#include "LevelSolver.h"
#include "engine/random/SeededRandom.h"

namespace BW::LevelTools {

using namespace Gameplay;

namespace {

class Carver {
 public:
  Carver(const LevelRecipe& recipe, engine::SeededRandom& random)
      : recipe_(recipe), random_(random), field_(recipe.width, recipe.height), kept_(recipe.width * recipe.height, false) {}

  Level Carve() {
    Level level;
    level.Id = recipe_.id;
    start_ = {1 + random_.Next(recipe_.width - 2), 1 + random_.Next(recipe_.height - 2)};
    field_.Set(start_, FieldCell::Empty);
    GridVector ball = start_;
    int moves = 0;
    for (int tries = 0; moves < recipe_.carveMoves && tries < recipe_.carveMoves * 8; ++tries) {
      const GridVector d = kDirections[random_.Next(4)];
      std::vector<int> lengths;
      for (int length = 1;; ++length) {
        const GridVector cell = ball + d * length;
        if (!Interior(cell) || kept_[field_.IndexOf(cell)]) break;
        // The slide can end here only when the cell after it is (and stays) a wall.
        if (field_.AtOrWall(ball + d * (length + 1)) == FieldCell::Wall) lengths.push_back(length);
      }
      if (lengths.empty()) continue;
      // Longer slides more often: the larger of two draws.
      const int pick = std::max(random_.Next(static_cast<int>(lengths.size())), random_.Next(static_cast<int>(lengths.size())));
      const int length = lengths[static_cast<std::size_t>(pick)];
      for (int k = 1; k <= length; ++k) field_.Set(ball + d * k, FieldCell::Empty);
      ball = ball + d * length;
      const GridVector stop = ball + d;
      if (Interior(stop)) kept_[field_.IndexOf(stop)] = true;
      ++moves;
    }
    // Only the carved part and one ring of wall around it are kept, so the camera frames the play.
    int minX = recipe_.width, minY = recipe_.height, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < field_.CellCount(); ++i) {
      if (field_.Cells()[i] == FieldCell::Wall) continue;
      const GridVector c = field_.CellAt(i);
      minX = std::min(minX, c.x), minY = std::min(minY, c.y), maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
    }
    const GridVector shift{minX - 1, minY - 1};
    level.Field = FieldGrid(maxX - minX + 3, maxY - minY + 3);
    for (std::size_t i = 0; i < field_.CellCount(); ++i) {
      if (field_.Cells()[i] != FieldCell::Wall) level.Field.Set(field_.CellAt(i) - shift, field_.Cells()[i]);
    }
    level.StartPosition = start_ - shift;
    return level;
  }

 private:
  bool Interior(GridVector c) const { return c.x >= 1 && c.y >= 1 && c.x <= recipe_.width - 2 && c.y <= recipe_.height - 2; }

  const LevelRecipe& recipe_;
  engine::SeededRandom& random_;
  FieldGrid field_;
  std::vector<bool> kept_;
  GridVector start_;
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
  return up != down && left != right;
}

std::optional<GridVector> Take(std::vector<GridVector> cells, engine::SeededRandom& random) {
  if (cells.empty()) return std::nullopt;
  return cells[static_cast<std::size_t>(random.Next(static_cast<int>(cells.size())))];
}

bool PlaceTiles(Level& level, const LevelRecipe& recipe, engine::SeededRandom& random) {
  // `count` tiles on free cells that `fits`, each handed to `place`; false when the floor runs out.
  auto placeEach = [&](int count, auto fits, auto place) {
    for (int i = 0; i < count; ++i) {
      auto free = FreeCells(level);
      std::erase_if(free, [&](GridVector c) { return !fits(c); });
      auto cell = Take(free, random);
      if (!cell) return false;
      place(i, *cell);
    }
    return true;
  };
  auto anywhere = [](GridVector) { return true; };
  return placeEach(recipe.corners, [&](GridVector c) { return IsBend(level, c); },
                   [&](int, GridVector c) { level.CornerTiles.push_back(c); }) &&
         placeEach(recipe.sticky, anywhere, [&](int, GridVector c) { level.StickyTiles.push_back(c); }) &&
         placeEach(recipe.portalPairs * 2, anywhere, [&](int i, GridVector c) { level.PortalTiles.push_back({i / 2, c}); }) &&
         placeEach(recipe.buttons, anywhere, [&](int, GridVector c) { level.ButtonTiles.push_back(c); }) &&
         placeEach(recipe.x3, anywhere, [&](int, GridVector c) { level.X3Tiles.push_back(c); });
}

}  // namespace

std::optional<GeneratedLevel> Generate(const LevelRecipe& recipe, std::uint64_t seed, int maxAttempts) {
  engine::SeededRandom random(static_cast<std::int32_t>(seed & 0x7fffffff));
  for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
    Carver carver(recipe, random);
    Level level = carver.Carve();
    const int interior = (level.Width() - 2) * (level.Height() - 2);
    const int floor = level.Field.Count(FieldCell::Empty);
    if (floor < 3 || floor * 100 < interior * recipe.minFloorPercent) continue;
    if (!PlaceTiles(level, recipe, random)) continue;
    if (!ShippedLevelProblems(level).empty()) continue;
    const auto solved = Solve(level, 400'000);
    if (solved.status != SolveResult::Status::Solved) continue;
    if (static_cast<int>(solved.moves.size()) < recipe.minMoves) continue;
    level.MaxMoves = static_cast<std::int32_t>(solved.moves.size());
    const auto report = CheckShippedLevel(level, solved.moves, recipe.inLoopRange);
    if (!report.problems.empty()) continue;
    if (recipe.requireHint && !report.hintFailure.empty()) continue;
    return GeneratedLevel{std::move(level), solved.moves, attempt};
  }
  return std::nullopt;
}

}  // namespace BW::LevelTools
