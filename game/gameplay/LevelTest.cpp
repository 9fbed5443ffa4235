/*
 * Tests reading level texts into Level records and refusing bad ones. Many cases start from
 * BoxLevel, a valid level of 7 x 5 cells, and append members that are either accepted or break one
 * rule. For broken texts, one test looks for the rule inside the message and another compares the
 * whole message with its position and member. The size limit, the round trip through LevelToJson
 * and the row-order start search are checked separately.
 */
#include "gameplay/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/LevelText.h"

namespace BW::Gameplay {
namespace {

// A 7 x 5 box: border walls, open floor inside.
const char* kBoxField =
    "[[0,0,0,0,0,0,0],[0,1,1,1,1,1,0],[0,1,1,1,1,1,0],[0,1,1,1,1,1,0],[0,0,0,0,0,0,0]]";

// extra goes between the field and the closing brace, so it has to begin with a comma unless it is
// empty.
std::string BoxLevel(const std::string& extra) {
  return std::string(R"({"id":"box","start_position":{"x":1,"y":1},"field":)") + kBoxField + extra + "}";
}

TEST(LevelParse, MinimalFileGivesDefaultsAndNoTiles) {
  auto result = ParseLevel(BoxLevel(""), "box.json");
  ASSERT_TRUE(result.Ok()) << result.error;
  const Level& level = *result.level;
  EXPECT_EQ(level.Id, "box");
  EXPECT_EQ(level.MaxMoves, 0);
  EXPECT_EQ(level.StartPosition, (GridVector{1, 1}));
  EXPECT_EQ(level.Width(), 7);
  EXPECT_EQ(level.Height(), 5);
  EXPECT_EQ(level.Size(), (GridVector{7, 5}));
  EXPECT_FALSE(level.HasCustomTiles());
  // Row 0 of the file is y = 0.
  EXPECT_EQ(level.Field.At(0, 0), FieldCell::Wall);
  EXPECT_EQ(level.Field.At(1, 1), FieldCell::Empty);

  // An empty list counts as no tiles, the same as a missing member.
  auto emptyPortals = ParseLevel(BoxLevel(R"(,"portal_tiles":[])"), "box.json");
  ASSERT_TRUE(emptyPortals.Ok());
  EXPECT_FALSE(emptyPortals.level->HasCustomTiles());
}

TEST(LevelParse, ReadsEveryTileListAndRoundTrips) {
  auto result = ParseLevel(BoxLevel(R"(,"max_moves":12,"sticky_tiles":[{"x":2,"y":2}],
      "corner_tiles":[{"x":5,"y":3}],"button_tiles":[{"x":3,"y":1}],
      "portal_tiles":[{"Id":4,"Position":{"x":1,"y":3}},{"Id":4,"Position":{"x":4,"y":2}}],
      "x3_tiles":[{"x":5,"y":1}])"),
                           "tiles.json");
  ASSERT_TRUE(result.Ok()) << result.error;
  const Level& level = *result.level;
  EXPECT_EQ(level.MaxMoves, 12);
  EXPECT_EQ(level.StickyTiles, (std::vector<GridVector>{{2, 2}}));
  // The corner tile at (5, 3) sits in the upper right corner of the box, with walls at (6, 3) and
  // (5, 4), so it passes the corner rule.
  EXPECT_EQ(level.CornerTiles, (std::vector<GridVector>{{5, 3}}));
  EXPECT_EQ(level.ButtonTiles, (std::vector<GridVector>{{3, 1}}));
  EXPECT_EQ(level.PortalTiles, (std::vector<Level::Portal>{{4, {1, 3}}, {4, {4, 2}}}));
  EXPECT_EQ(level.X3Tiles, (std::vector<GridVector>{{5, 1}}));
  EXPECT_TRUE(level.HasCustomTiles());

  // Writing and reading again has to give an equal record; Level's defaulted == compares every
  // member, so a member that LevelToJson leaves out shows up here once the text sets it.
  auto again = ParseLevel(LevelToJson(level), "tiles.json");
  ASSERT_TRUE(again.Ok()) << again.error;
  EXPECT_EQ(*again.level, level);
}

TEST(LevelParse, FilledCellIsPaintedFloor) {
  auto result = ParseLevel(
      R"({"start_position":{"x":1,"y":1},"field":[[0,0,0,0],[0,1,2,0],[0,0,0,0]]})", "filled.json");
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(result.level->Id.empty());
  EXPECT_EQ(result.level->Field.At(2, 1), FieldCell::Filled);
  // The start cell (1, 1) still counts as Empty: parsing does not paint it.
  EXPECT_EQ(result.level->Field.Count(FieldCell::Empty), 1);
}

// Every broken text is rejected with the level's name and the rule it breaks.
TEST(LevelParse, RejectsBrokenTextsNamingTheRule) {
  struct Case {
    std::string text;
    std::string rule;
  };
  // Format faults come before content rules: the texts with a malformed "field" also lack a
  // "start_position", but the field is what gets reported. In the box, (3, 2) has no wall beside
  // it and (1, 2) only the one at (0, 2), so both fail as corner tiles. A tile at (9, 9) lies
  // outside the field and is refused like one on a wall.
  const std::vector<Case> cases = {
      {"{\"field\": [[0,0]", "not valid JSON"},
      {"[1,2,3]", "not a JSON object"},
      {R"({"id":"x","start_position":{"x":1,"y":1}})", "\"field\" is missing"},
      {R"({"field":[]})", "\"field\" has no rows"},
      {R"({"field":[[0,0,0],[0,1],[0,0,0]]})", "rows of \"field\" differ in length: row 1 has 2 cells"},
      {R"({"field":[[0,0,0],[0,7,0],[0,0,0]]})", "\"field\"[1][1] is 7, not 0, 1 or 2"},
      {R"({"field":[[0,0,0],[0,"a",0],[0,0,0]]})", "\"field\"[1][1] is not an integer"},
      {R"({"id":5,"field":[[0]]})", "\"id\" is not a text"},
      {BoxLevel(R"(,"sticky_tiles":[{"x":2}])"), "\"sticky_tiles\"[0] lacks \"y\""},
      {BoxLevel(R"(,"portal_tiles":[{"Position":{"x":2,"y":2}}])"), "\"portal_tiles\"[0] lacks \"Id\""},
      {BoxLevel(R"(,"x3_tiles":{"x":2,"y":2})"), "\"x3_tiles\" is not an array"},
      {R"({"start_position":{"x":1,"y":1},"field":[[0,0,0],[1,1,0],[0,0,0]]})", "floor on the border at (0, 1)"},
      {R"({"field":[[0,0,0],[0,1,0],[0,0,0]]})", "\"start_position\" is missing"},
      {R"({"start_position":{"x":2,"y":2},"field":[[0,0,0,0],[0,1,1,0],[0,1,0,0],[0,0,0,0]]})",
       "\"start_position\" (2, 2) is not a floor cell"},
      {BoxLevel(R"(,"button_tiles":[{"x":0,"y":2}])"), "button tile at (0, 2) is not on a floor cell"},
      {BoxLevel(R"(,"button_tiles":[{"x":9,"y":9}])"), "button tile at (9, 9) is not on a floor cell"},
      {BoxLevel(R"(,"sticky_tiles":[{"x":2,"y":2}],"x3_tiles":[{"x":2,"y":2}])"),
       "x3 tile at (2, 2) shares its cell with a sticky tile"},
      {BoxLevel(R"(,"corner_tiles":[{"x":3,"y":2}])"), "corner tile at (3, 2) lacks walls on two adjacent sides"},
      {BoxLevel(R"(,"corner_tiles":[{"x":1,"y":2}])"), "corner tile at (1, 2) lacks walls on two adjacent sides"},
  };
  for (const Case& c : cases) {
    auto result = ParseLevel(c.text, "broken.json");
    EXPECT_FALSE(result.Ok()) << c.text;
    EXPECT_NE(result.error.find("Level \"broken.json\": "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.rule), std::string::npos) << "expected \"" << c.rule << "\" in " << result.error;
  }
}

// A refusal says what is wrong with the text and where: its line and column, or the member.
TEST(LevelParse, RefusalsOfUnreadableTextsSayWhatAndWhere) {
  const std::string box = BoxLevel("");
  struct Case {
    std::string text;
    std::string message;
  };
  // Texts with NUL bytes are given a length, as a plain literal would end at the first one; for
  // the second byte-order mark the two bytes before the NUL are enough. The cut-off text is 33
  // characters long, so its fault is reported just past it, at column 34. Two of the range cases
  // sit one step outside a 32-bit integer, at 2147483648 and -2147483649.
  const std::vector<Case> cases = {
      {"", "the text is empty"},
      {" \n\t", "the text is empty"},
      {std::string("\xFF\xFE{\0}\0", 6), "the text is UTF-16 (it starts with a byte-order mark), not UTF-8"},
      {"\xFE\xFF\0{\0}", "the text is UTF-16 (it starts with a byte-order mark), not UTF-8"},
      {box + std::string("\0garbage", 8),
       "not valid JSON: parse error at line 1, column " + std::to_string(box.size() + 1) + ": a NUL byte"},
      {R"({"id":"box","field":[[0,0,0],[0,1)",
       "the text ends too early (cut off?), not valid JSON: parse error at line 1, column 34: syntax error while "
       "parsing array - unexpected end of input; expected ']'; in \"field\"[1][2]"},
      {"{\"id\":\"box\",\n\"field\":[[0,0,0],\n[0,1,0] x]}",
       "not valid JSON: parse error at line 3, column 9: syntax error while parsing array - invalid literal; last read: "
       "'0] x'; expected ']'; in \"field\"[2]"},
      {R"({"id":"b)" "\xC3\x28" R"(","field":[[0]]})",
       "not valid JSON: parse error at line 1, column 10: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"b\xC3('; in \"id\""},
      {R"({"max_moves":1e400,"field":[[0]]})", "not valid JSON: number overflow parsing '1e400'; in \"max_moves\""},
      {R"({"start_position":{"x":1,"y":1e999},"field":[[0]]})",
       "not valid JSON: number overflow parsing '1e999'; in \"start_position\".y"},
      {BoxLevel(R"(,"max_moves":123456789012345678901234567890)"),
       "\"max_moves\" is 1.2345678901234568e+29, out of range"},
      {BoxLevel(R"(,"max_moves":2147483648)"), "\"max_moves\" is 2147483648, out of range"},
      {BoxLevel(R"(,"max_moves":-2147483649)"), "\"max_moves\" is -2147483649, out of range"},
      {BoxLevel(R"(,"max_moves":2.5)"), "\"max_moves\" is 2.5, not an integer"},
  };
  for (const Case& c : cases) {
    const auto result = ParseLevel(c.text, "broken.json");
    EXPECT_FALSE(result.Ok()) << c.message;
    EXPECT_EQ(result.error, "Level \"broken.json\": " + c.message);
  }
}

TEST(LevelParse, FieldsUpToTheSizeLimitAreTakenLargerOnesRefusedNamingIt) {
  struct Case {
    int width;
    int height;
  };
  // The limit itself is allowed: 64 x 64 passes, while 65 in either direction fails.
  for (const Case c : {Case{kMaxLevelSide, kMaxLevelSide}, Case{kMaxLevelSide + 1, 3}, Case{3, kMaxLevelSide + 1},
                       Case{2000, 3}}) {
    std::vector<std::string> rows(static_cast<std::size_t>(c.height), std::string(static_cast<std::size_t>(c.width), '#'));
    // One floor cell inside solid walls gives a start and keeps the border rule, so only the size
    // can cause a refusal.
    rows[1][1] = 'S';
    const auto result = ParseLevel(LevelToJson(LevelFromText(rows)), "big.json");
    if (c.width <= kMaxLevelSide && c.height <= kMaxLevelSide) {
      EXPECT_TRUE(result.Ok()) << result.error;
    } else {
      // The limit is spelled out as 64 x 64 here, so changing kMaxLevelSide means changing this
      // text too.
      EXPECT_EQ(result.error, "Level \"big.json\": \"field\" is " + std::to_string(c.width) + " x " +
                                  std::to_string(c.height) + " cells, larger than the limit of 64 x 64");
    }
  }
}

TEST(LevelParse, UnpairedPortalAndCornerInBoxCornerAreAccepted) {
  // The portal has no partner. The corner tile at (1, 1) has walls to the left at (0, 1) and below
  // at (1, 0).
  auto result = ParseLevel(
      BoxLevel(R"(,"portal_tiles":[{"Id":1,"Position":{"x":3,"y":2}}],"corner_tiles":[{"x":1,"y":1}])"), "ok.json");
  EXPECT_TRUE(result.Ok()) << result.error;
}

TEST(LevelFieldUtils, FindStartPositionPrefersLowerRow) {
  // (3, 1) wins because its row is lower, although (1, 2) has the smaller x; a search by columns
  // would give (1, 2).
  FieldGrid field(5, 4);
  field.Set({3, 1}, FieldCell::Empty);
  field.Set({1, 2}, FieldCell::Empty);
  EXPECT_EQ(LevelFieldUtils::FindStartPosition(field), (GridVector{3, 1}));
  EXPECT_THROW(LevelFieldUtils::FindStartPosition(FieldGrid(3, 3)), std::invalid_argument);
}

}  // namespace
}  // namespace BW::Gameplay
