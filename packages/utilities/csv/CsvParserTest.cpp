#include "utilities/csv/CsvParser.h"

#include <gtest/gtest.h>

namespace BW::Utilities {
namespace {

struct Pack {
  std::string id;
  std::string amount;
};
void from_json(const nlohmann::json& json, Pack& pack) {
  json.at("id").get_to(pack.id);
  json.at("reward").at("amount").get_to(pack.amount);
}

TEST(CsvGridTest, LineEndsBlankLinesQuotesAndShortRows) {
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
  EXPECT_EQ(grid.FirstRowIndex(7, [](const std::string& c) { return c == "b"; }), -1);
  EXPECT_EQ(CsvGrid("").RowsCount(), 0u);
}

TEST(CsvParserTest, ReadsTheRowsBetweenTheMarkersIntoNestedObjects) {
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

TEST(CsvParserTest, MissingMarkersAndCollidingHeaders) {
  EXPECT_TRUE(CsvParser::ParseRows(CsvGrid("# header,a\n# start\n,1\n")).empty());  // no end
  EXPECT_TRUE(CsvParser::ParseRows(CsvGrid("# start\n,1\n# end\n")).empty());       // no header
  EXPECT_EQ(CsvParser::ParseRows(CsvGrid("# header,a\n,1\n# end\n")), nlohmann::json::parse(R"([{"a": "1"}])"));
  EXPECT_EQ(CsvParser::ParseRow({"", "text", "9"}, {"# header", "a", "a.b"}), nlohmann::json::parse(R"({"a": "text"})"));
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
  EXPECT_EQ(ElementTitle(offer, 3, SkinName), "Element 3");
  EXPECT_EQ(ElementTitle(nlohmann::json::parse(R"({"WalletKey": "ball_2"})"), 0, SkinName), "ball_2");
  EXPECT_EQ(ElementTitle(nlohmann::json::parse(R"({"Payout": "flat"})"), 1, OfferName), "Element 1");
}

}  // namespace
}  // namespace BW::Utilities
