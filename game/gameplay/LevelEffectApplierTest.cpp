/*
 * Checks the mirroring against small fields drawn as text, top row first. Each effect is applied
 * to a copy of one lopsided field, and both the resulting walls and the new start are compared.
 * Further cases pin the middle column, the column order of the start search and the tile check.
 */
#include "gameplay/LevelEffectApplier.h"

#include <gtest/gtest.h>

#include "gameplay/LevelText.h"

namespace BW::Gameplay {
namespace {

// Rows run from the highest y down, as in the pictures. Empty and Filled both print as '.', so
// only the walls are compared.
std::vector<std::string> Rows(const FieldGrid& field) {
  std::vector<std::string> rows;
  for (int y = field.Height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < field.Width(); ++x) row += field.At(x, y) == FieldCell::Wall ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(LevelEffectApplier, FlipsTheFieldAndTakesTheFirstFloorCellInColumnOrder) {
  // Floor: (1,1) (2,1) (3,1) (1,2) (3,3) (4,3).
  const Level original = LevelFromText({"######", "###..#", "#.####", "#S..##", "######"});
  struct Case {
    LevelEffect effect;
    std::vector<std::string> rows;
    GridVector start;
  };
  // A width of 6 sends x to 5 - x: under HorizontalFlip floor (4, 3) becomes (1, 3), the first in
  // column order, while the old start (1, 1) lands on (4, 1).
  const std::vector<Case> cases = {
      {LevelEffect::None, {"######", "###..#", "#.####", "#...##", "######"}, {1, 1}},
      {LevelEffect::HorizontalFlip, {"######", "#..###", "####.#", "##...#", "######"}, {1, 3}},
      {LevelEffect::VerticalFlip, {"######", "#...##", "#.####", "###..#", "######"}, {1, 2}},
      {LevelEffect::FullFlip, {"######", "##...#", "####.#", "#..###", "######"}, {1, 1}},
  };
  for (const Case& c : cases) {
    Level level = original;
    LevelEffectApplier::Apply(level, c.effect);
    EXPECT_EQ(Rows(level.Field), c.rows) << ToString(c.effect);
    EXPECT_EQ(level.StartPosition, c.start) << ToString(c.effect);
  }
  Level level = original;
  EXPECT_THROW(LevelEffectApplier::Apply(level, static_cast<LevelEffect>(7)), std::invalid_argument);
}

TEST(LevelEffectApplier, OddWidthKeepsTheMiddleColumnAndStartIsNotTheMirroredStart) {
  FieldGrid row(5, 1);
  row.MutableCells() = {FieldCell::Wall, FieldCell::Empty, FieldCell::Filled, FieldCell::Empty, FieldCell::Wall};
  const FieldGrid before = row;
  LevelEffectApplier::FlipHorizontal(row);
  EXPECT_EQ(row, before);

  // Column 0 all wall, column 1 floor in rows 3 and 5 after the flip: the start is (1, 3).
  FieldGrid field(4, 7);
  // After the flip these are (1, 3), (1, 5) and (2, 1). Column order takes (1, 3); row order would
  // take (2, 1).
  field.Set({2, 3}, FieldCell::Empty);
  field.Set({2, 5}, FieldCell::Empty);
  field.Set({1, 1}, FieldCell::Empty);
  LevelEffectApplier::FlipHorizontal(field);
  EXPECT_EQ(LevelEffectApplier::CalculateStartPosition(field), (GridVector{1, 3}));
  EXPECT_THROW(LevelEffectApplier::CalculateStartPosition(FieldGrid(3, 3)), std::invalid_argument);
}

TEST(LevelEffectApplier, OnlyTileFreeLevelsAreApplicable) {
  EXPECT_TRUE(LevelEffectApplier::Applicable(LevelFromText({"####", "#S.#", "####"})));
  EXPECT_FALSE(LevelEffectApplier::Applicable(LevelFromText({"####", "#ST#", "####"})));
}

}  // namespace
}  // namespace BW::Gameplay
