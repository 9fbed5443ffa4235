/*
 * Checks how price tables are parsed and picked, using one JSON text that mixes good tables with
 * faulty entries. Log sinks capture the errors so that their wording and field paths can be
 * checked.
 */
#include "economy/shop/OffersVariants.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace BW::Economy {
namespace {

// Table 0 repeats a payout and an ad counter, entry 1 is null and entry 2 has hidden previews, so
// positions run from 0 to 2.
const char* kTables = R"({"variants": [
  {"Name": "generous", "offers": [
    {"Price": {"WalletKey": "coins", "Amount": 900}, "Payout": {"WalletKey": "ball_skin_3", "Amount": 1}},
    {"Price": {"WalletKey": "coins", "Amount": 500}, "Payout": {"WalletKey": "ball_skin_3", "Amount": 1}},
    {"Price": {"WalletKey": "ad_ball_skin_1", "Amount": 3}, "Payout": {"WalletKey": "ball_skin_4", "Amount": 1}},
    {"Price": {"WalletKey": "ad_ball_skin_1", "Amount": 2}, "Payout": {"WalletKey": "ball_skin_5", "Amount": 1}}]},
  null,
  {"Name": "hidden", "HiddenPreviews": true, "offers": []}]})";

TEST(OffersVariantsTest, TheFirstOfferByPayoutWinsAndASkinWithoutOneIsFree) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  const OffersVariants variants = OffersVariants::FromJson(nlohmann::json::parse(kTables), "offers.json");
  auto table = variants.Get(0);
  EXPECT_EQ(table->FindByPayout("ball_skin_3")->Price.Amount, 900);
  EXPECT_FALSE(table->FindByPayout("ball_skin_1").has_value());
  EXPECT_FALSE(table->FindByPayout("ball_skin_5").has_value()) << "one ad counter toward one skin";
  EXPECT_TRUE(log->Contains("offers.json: field 'variants[0].offers[3].Price.WalletKey'"));
  EXPECT_TRUE(variants.Get(2)->HiddenPreviews());
}

TEST(OffersVariantsTest, AnIndexOutOfRangeOrOfAMissingTableGivesTheFirstWithTheExactError) {
  const OffersVariants variants = OffersVariants::FromJson(nlohmann::json::parse(kTables), "offers.json");
  // One index for each way to miss: -1 is below the range, 1 is in range but null, and 3 equals
  // the table count.
  for (int index : {-1, 1, 3}) {
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::ScopedLogSink scoped(log);
    EXPECT_EQ(variants.Get(index)->Name(), "generous");
    EXPECT_TRUE(log->Contains("Shop offers variant with index " + std::to_string(index) +
                                  " not found. Use generous instead",
                              engine::LogLevel::Error));
  }
  // With no tables at all, FromJson adds an offerless one at index 0, so Get returns it instead of
  // throwing.
  const OffersVariants none = OffersVariants::FromJson(nlohmann::json::parse(R"({"variants": []})"), "offers.json");
  EXPECT_TRUE(none.Get(0)->Offers().empty());
}

}  // namespace
}  // namespace BW::Economy
