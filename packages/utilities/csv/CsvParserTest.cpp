/*
 * Checks the path from CSV text to named data: cutting text into cells, finding the marker rows,
 * building nested objects and reporting colliding headers. Most inputs are small literal sheets
 * compared with whole expected results. The last test covers the titles that name an element of a
 * settings list by one of its fields.
 */
#include "utilities/csv/CsvParser.h"

#include <gtest/gtest.h>

namespace BW::Utilities {
namespace {

struct Pack {
  std::string id;
  std::string amount;
};
// The JSON library finds this by argument-dependent lookup when ParseGrid converts the rows, so it
// must stay in the namespace of Pack.
void from_json(const nlohmann::json& json, Pack& pack) {
  json.at("id").get_to(pack.id);
  json.at("reward").at("amount").get_to(pack.amount);
}

TEST(CsvGridTest, LineEndsBlankLinesQuotesAndShortRows) {
  // Mixes all three line ends. The blank second line adds no row, the quoted comma and line break
  // stay in their cells, and the two trailing commas after the stray quote give two empty cells,
  // so five rows remain.
  const CsvGrid grid("a,b\r\n\r\n\"x, y\",\"say \"\"hi\"\"\"\rlast\nst\"ray,,\n\"two\nlines\"\n");
  ASSERT_EQ(grid.RowsCount(), 5u);
  EXPECT_EQ(grid.Row(0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"x, y", "say \"hi\""}));
  EXPECT_EQ(grid.Row(2), std::vector<std::string>{"last"});
  EXPECT_EQ(grid.Row(3), (std::vector<std::string>{"stray", "", ""}));
  EXPECT_EQ(grid.Cell(0, 4), "two\nlines");
  EXPECT_EQ(grid.Cell(5, 2), "");
  EXPECT_EQ(grid.Cell(0, 99), "");
  EXPECT_EQ(grid.FirstRowIndex(1, [](const std::string& c) { return c == "b"; }), 0);
  // No row reaches column 7, so the predicate sees only empty texts.
  EXPECT_EQ(grid.FirstRowIndex(7, [](const std::string& c) { return c == "b"; }), -1);
  EXPECT_EQ(CsvGrid("").RowsCount(), 0u);
}

TEST(CsvParserTest, ReadsTheRowsBetweenTheMarkersIntoNestedObjects) {
  // The rows outside the markers and the commented one are dropped, as is the "#note" column. The
  // pack2 row ends before reward.amount, which therefore reads as empty.
  const CsvGrid grid(
      "ignored,above\r\n"
      "# header,id,reward.key,reward.amount,#note\r\n"
      "# start\r\n"
      ",pack1,coins,50,cheap\r\n"
      "# comment row,x,y,z\r\n"
      ",pack2,keys\r\n"
      "# end\r\n"
      ",below,x,1\r\n");
  const nlohmann::json rows = CsvParser::ParseRows(grid);
  EXPECT_EQ(rows, nlohmann::json::parse(R"([
      {"id": "pack1", "reward": {"key": "coins", "amount": "50"}},
      {"id": "pack2", "reward": {"key": "keys", "amount": ""}}])"));

  const std::vector<Pack> packs = CsvParser::ParseGrid<Pack>(grid);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].amount, "50");
}

TEST(CsvParserTest, MissingMarkers) {
  EXPECT_TRUE(CsvParser::ParseRows(CsvGrid("# header,a\n# start\n,1\n")).empty());  // no end
  EXPECT_TRUE(CsvParser::ParseRows(CsvGrid("# start\n,1\n# end\n")).empty());       // no header
  EXPECT_EQ(CsvParser::ParseRows(CsvGrid("# header,a\n,1\n# end\n")), nlohmann::json::parse(R"([{"a": "1"}])"));
}

TEST(CsvParserTest, CollidingHeadersKeepTheFirstColumnAndNameTheSkippedOne) {
  struct Case {
    std::vector<std::string> header;
    const char* expected;
    const char* problem;
  };
  // Column numbers count from 1 and include skipped columns: in the third case "#note" is column
  // 3, so the colliding "a.b" is reported as column 4. The last case shares the object "a" without
  // a collision.
  const Case cases[] = {
      {{"# header", "a", "a.b"}, R"({"a": "1"})",
       "header column 3 \"a.b\" collides with column 2 \"a\" and is skipped"},
      {{"# header", "a.b", "a"}, R"({"a": {"b": "1"}})",
       "header column 3 \"a\" collides with column 2 \"a.b\" and is skipped"},
      {{"# header", "a.b.c", "#note", "a.b"}, R"({"a": {"b": {"c": "1"}}})",
       "header column 4 \"a.b\" collides with column 2 \"a.b.c\" and is skipped"},
      {{"# header", "x", "x"}, R"({"x": "1"})", "header column 3 \"x\" collides with column 2 \"x\" and is skipped"},
      {{"# header", "a.b", "a.c"}, R"({"a": {"b": "1", "c": "2"}})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.back());
    // The empty first cell stands under the marker, so the values 1, 2 and 3 belong to columns 2,
    // 3 and 4.
    EXPECT_EQ(CsvParser::ParseRow({"", "1", "2", "3"}, c.header), nlohmann::json::parse(c.expected));
    const std::vector<std::string> problems = CsvParser::HeaderProblems(c.header);
    if (c.problem) {
      EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    } else {
      EXPECT_TRUE(problems.empty());
    }
  }
}

TEST(CsvGridTest, CellsThatAreNotUtf8AreNamedByRowAndColumn) {
  // The é in the first row is well formed. The second row has a lone FF byte and a three-byte
  // sequence cut after two bytes; positions are given as column, then row.
  const CsvGrid grid("ok,caf\xC3\xA9\n\xFF,fine,cut \xE2\x82\n\xC0\xAF,\xED\xA0\x80\n");
  EXPECT_EQ(grid.InvalidUtf8Cells(),
            (std::vector<CsvGrid::Position>{{0, 1}, {2, 1}, {0, 2}, {1, 2}}));  // overlong and surrogate too
}

}  // namespace
}  // namespace BW::Utilities

#include "utilities/csv/ElementName.h"

namespace BW::Utilities {
namespace {

TEST(ElementNameTest, TitlesFromTheNamingField) {
  const auto offer = nlohmann::json::parse(R"({"Payout": {"WalletKey": "coins", "Amount": 50}})");
  EXPECT_EQ(ElementTitle(offer, 3, OfferName), "Element 3: coins");
  EXPECT_EQ(ElementTitle(offer, 3, {"Payout.Amount", false}), "50");
  // WalletKey lies inside Payout here, not at the top level, so the field is missing and the
  // prefix appears although SkinName turns it off.
  EXPECT_EQ(ElementTitle(offer, 3, SkinName), "Element 3");
  EXPECT_EQ(ElementTitle(nlohmann::json::parse(R"({"WalletKey": "ball_2"})"), 0, SkinName), "ball_2");
  // Payout is a text, so the path cannot go on to WalletKey.
  EXPECT_EQ(ElementTitle(nlohmann::json::parse(R"({"Payout": "flat"})"), 1, OfferName), "Element 1");

  // A title path naming an object with a cell that is not UTF-8 writes it with a replacement mark.
  const nlohmann::json broken = {{"Payout", {{"WalletKey", "co\xFFins"}}}};
  EXPECT_EQ(ElementTitle(broken, 2, {"Payout", true}), "Element 2: {\"WalletKey\":\"co\xEF\xBF\xBDins\"}");
  // A value that is itself a text is copied byte for byte, so the bad byte stays.
  EXPECT_EQ(ElementTitle(broken, 2, OfferName), "Element 2: co\xFFins");
}

}  // namespace
}  // namespace BW::Utilities
