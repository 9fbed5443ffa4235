#include "gameplay/LevelText.h"

#include <gtest/gtest.h>

namespace BW::Gameplay {
namespace {

TEST(LevelText, PictureRoundTripsAndSkipsMarksOutsideTheGrid) {
  const std::vector<std::string> rows{"#######", "#T.C#.#", "#+B.X3#", "#S..3.#", "#######"};
  Level level = LevelFromText(rows);
  std::string joined;
  for (const auto& row : rows) joined += row + "\n";
  EXPECT_EQ(LevelToText(level), joined);
  EXPECT_EQ(LevelToText(LevelFromText({"###", "#S#", "###"})), "###\n#S#\n###\n");

  // A hand-built record may point outside its field; the picture leaves such marks out.
  level.StickyTiles.push_back({40, -2});
  level.PortalTiles.push_back({-13, {7, 1}});
  EXPECT_EQ(LevelToText(level), joined);
}

}  // namespace
}  // namespace BW::Gameplay
