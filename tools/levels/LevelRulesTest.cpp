/*
 * Compares the linear loop search with the hint graph's own answer on thousands of small random
 * rooms. Each round carves a room, drops corners, portals and sometimes a sticky tile on free
 * floor cells, and expects both searches to name the same first cell and direction. The random
 * source has a fixed seed, so a failing room comes back on the next run and is printed as text.
 */
#include "LevelRules.h"

#include <gtest/gtest.h>

#include "engine/random/SeededRandom.h"
#include "gameplay/FieldNavigation.h"
#include "gameplay/LevelText.h"

namespace BW::LevelTools {
namespace {

using namespace Gameplay;

// The hint graph's own test, one slide per cell and direction: what the linear walk must agree with.
std::optional<std::pair<GridVector, GridVector>> SlideBySlide(const Level& level) {
  // Cells and directions are tried in the same order as in FirstEndlessChain; otherwise both could
  // be right and still name different starts.
  const auto navigation = FieldNavigation::FromLevel(level);
  for (std::size_t i = 0; i < level.Field.CellCount(); ++i) {
    if (level.Field.Cells()[i] == FieldCell::Wall) continue;
    for (GridVector d : kDirections) {
      if (navigation.EndsInLoop(level.Field.CellAt(i), d)) return std::make_pair(level.Field.CellAt(i), d);
    }
  }
  return std::nullopt;
}

TEST(LevelRules, EndlessChainsAreFoundAsTheHintGraphFindsThem) {
  // Random rooms with corners on their bends and portal pairs: rings and facing portals come up often.
  engine::SeededRandom random(7);
  int loops = 0, levels = 0;
  for (int round = 0; round < 3000; ++round) {
    // Sides run from 4 to 8 cells, and the loops below leave the outer ring untouched as a border.
    const int w = 4 + random.Next(5), h = 4 + random.Next(5);
    Level level;
    level.Field = FieldGrid(w, h);
    for (int y = 1; y < h - 1; ++y) {
      for (int x = 1; x < w - 1; ++x) {
        if (random.Next(100) < 75) level.Field.Set({x, y}, FieldCell::Empty);
      }
    }
    std::vector<GridVector> floor;
    for (std::size_t i = 0; i < level.Field.CellCount(); ++i) {
      if (level.Field.Cells()[i] != FieldCell::Wall) floor.push_back(level.Field.CellAt(i));
    }
    if (floor.size() < 4) continue;
    auto wall = [&](GridVector c) { return level.Field.AtOrWall(c) == FieldCell::Wall; };
    std::vector<GridVector> taken;
    // Keeps to one tile per cell, as the content rules ask: it claims a free cell, or returns
    // false for one already claimed.
    auto take = [&](GridVector c) {
      if (std::find(taken.begin(), taken.end(), c) != taken.end()) return false;
      taken.push_back(c);
      return true;
    };
    for (GridVector c : floor) {
      // A bend has one wall on each axis, the only shape on which a shipped corner may lie.
      const bool bend = wall(c + GridVector::Up) != wall(c + GridVector::Down) &&
                        wall(c + GridVector::Left) != wall(c + GridVector::Right);
      if (bend && random.Next(2) == 0 && take(c)) level.CornerTiles.push_back(c);
    }
    // The bound is drawn again on each pass and is at most 2, so a room gets no more than two
    // portal pairs.
    for (int id = 0; id < random.Next(3); ++id) {
      const GridVector a = floor[static_cast<std::size_t>(random.Next(static_cast<int>(floor.size())))];
      const GridVector b = floor[static_cast<std::size_t>(random.Next(static_cast<int>(floor.size())))];
      if (a != b && take(a) && take(b)) level.PortalTiles.push_back({id, a}), level.PortalTiles.push_back({id, b});
    }
    if (random.Next(3) == 0) {
      const GridVector s = floor[static_cast<std::size_t>(random.Next(static_cast<int>(floor.size())))];
      if (take(s)) level.StickyTiles.push_back(s);
    }
    const auto expected = SlideBySlide(level);
    ASSERT_EQ(FirstEndlessChain(level), expected) << LevelToText(level);
    loops += expected.has_value();
    ++levels;
  }
  // Both outcomes must turn up, or the comparison would prove little: more than 50 rooms with a
  // loop, and at least one without.
  EXPECT_GT(loops, 50) << "of " << levels;
  EXPECT_LT(loops, levels);
}

}  // namespace
}  // namespace BW::LevelTools
