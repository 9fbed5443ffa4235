/*
 * Checks the exact text of the events that AnalyticsService sends, including parameter order,
 * value types and the order of events when one call sends several. AnalyticsRun supplies the
 * service, the event log and a real game model, and each check compares only the log lines added
 * since a remembered position. The cases of the first test share one run and one level, so the
 * counters left by an earlier case show up in the later ones. The other tests cover a level
 * without id, a milestone and values that have no analytics name.
 */
#include "analytics/AnalyticsService.h"

#include <functional>

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestRun.h"
#include "analytics/GameModelParamsProvider.h"
#include "economy/FakeWalletService.h"
#include "economy/ShopItem.h"
#include "rating/LeagueChangeStatus.h"

namespace BW::Analytics {
namespace {

using Lines = std::vector<std::string>;
using Testing::AnalyticsRun;

// Sticky, corner, two portals and an x3 tile; the start has a key.
const std::vector<std::string> kTiles = {"########", "#S.T.C.#", "#0....1#", "#..X...#", "########"};

// position is the level index plus one and is sent as a string: StartLevel(6) gives 7.
const std::string kLevel = "level_id:string=tiles position:string=7 placement:string=main";
// The part shared by the level events. The Hard marker is reported as boss, and the mechanics are
// listed in a fixed order joined by commas.
const std::string kTail = "has_key:long=1 level_label:string=boss level_mechanics:string=velcro,corner,portal,x3";

// Builds a safe with four opened cells, which gives boxes_open 4, and three awards whose wallets
// hold 1, 3 and 0. Only the award at 3 is reported as rewarded, hence the list 0,1,0. Each prize
// name is the item id joined with its amount, as in direction_hint_2.
Economy::SafeState Safe(std::shared_ptr<Economy::FakeWalletService> wallets) {
  Economy::SafeState safe;
  safe.OpenedCells = {3, 7, 1, 10};
  // The wallets must be filled before GetByKey below hands them to the award values.
  wallets->Put(Economy::WalletKey::SafeAward1, 1);
  wallets->Put(Economy::WalletKey::SafeAward2, 3);
  wallets->Put(Economy::WalletKey::SafeAward3, 0);
  safe.AwardValues = std::array<Economy::SafeAwardValue, 3>{
      Economy::SafeAwardValue{wallets->GetByKey(Economy::WalletKey::SafeAward1), {"ball_skin_5", 1}},
      Economy::SafeAwardValue{wallets->GetByKey(Economy::WalletKey::SafeAward2), {"direction_hint", 2}},
      Economy::SafeAwardValue{wallets->GetByKey(Economy::WalletKey::SafeAward3), {"coins", 100}},
  };
  return safe;
}

// The clock is not stepped after the level starts, so time_spent stays 0 throughout, and no moves
// are made, so moves stays 0 too.
TEST(AnalyticsService, EveryGameEventCarriesItsParametersInOrderAndType) {
  AnalyticsRun run;
  run.Boot();
  run.StartLevel(6, Gameplay::LevelMarker::Hard, kTiles, "tiles");
  // Puts a key on the start cell, column 2 and row 1 of the picture, which turns has_key into 1.
  run.model->InitKey({2, 1});
  auto wallets = std::make_shared<Economy::FakeWalletService>();
  const Economy::SafeState safeState = Safe(wallets);
  const SafeParamsProvider safe(safeState);
  const GameModelParamsProvider level(*run.model);
  const std::string safeParams =
      "prize_name_list:string=ball_skin_5_1,direction_hint_2,coins_100 prize_rewarded_list:string=0,1,0 "
      "boxes_open:long=4";
  const std::string levelTail = "placement:string=main level_id:string=tiles position:string=7";
  // An item sold for coins takes price_value from its offer, here 500.
  Economy::ShopItem coinsItem{"paint_skin_3", Economy::SkinCategoryId::Paint, Economy::Offer{{"coins", 500}, {}},
                              Economy::ShopItem::ItemType::Coins};
  // With no offer there is no price to read, so the event reports price_type reward and
  // price_value 0.
  Economy::ShopItem adItem{"ball_skin_2", Economy::SkinCategoryId::Ball, std::nullopt, Economy::ShopItem::ItemType::Ads};

  AnalyticsService& s = run.Service();
  // One row is one service call and the complete list of lines it must add. The order of the rows
  // matters: the hint row runs before restart and finish, and that is why both expect hints_used
  // 1.
  struct Case {
    const char* what;
    std::function<void()> call;
    Lines expected;
  } cases[] = {
      {"level start", [&] { s.TrackLevelStart(*run.model); },
       {"level_start " + kLevel + " level_state:string=new internet_connection:long=1 " + kTail}},
      {"hint", [&] { s.TrackHintUse(*run.model, Gameplay::HintType::ExtraBalls); },
       {"hint_use level_id:string=tiles hint_type:string=tripl time_spent:long=0 position:string=7 "
        "placement:string=main moves:long=0 " + kTail}},
      {"restart", [&] { s.TrackRestart(*run.model); },
       {"level_stats " + kLevel + " time_spent:long=0 hints_used:long=1 moves:long=0 " + kTail,
        "restart_use " + kLevel + " time_spent:long=0 hints_used:long=1 moves:long=0 " + kTail}},
      {"finish", [&] { s.TrackLevelFinish(*run.model, 4, 25, 1); },
       {"level_stats " + kLevel + " time_spent:long=0 hints_used:long=1 moves:long=0 " + kTail,
        "level_finish " + kLevel + " time_spent:long=0 hints_used:long=1 internet_connection:long=1 moves:long=0 "
        "has_key:long=1 coins:long=25 stars:long=1 level_label:string=boss "
        "level_mechanics:string=velcro,corner,portal,x3"}},
      {"rate us shown", [&] { s.TrackRateUsShow(2); }, {"rate_us_show iteration:long=2"}},
      {"rate us sent", [&] { s.TrackRateUsSend(2, 5); }, {"rate_us_send iteration:long=2 mark:long=5"}},
      {"shop open", [&] { s.TrackShopOpen(); }, {"shop_open"}},
      {"shop coins", [&] { s.TrackShopAddCoins(50, Economy::AdCoinsPlacement::Hud); },
       {"shop_add_coins value:long=50 placement:string=main"}},
      {"shop buy for coins", [&] { s.TrackShopBuyProduct(coinsItem); },
       {"shop_buy_product type:string=paint product_id:string=paint_skin_3 price_type:string=coins "
        "price_value:long=500"}},
      {"shop buy for an ad", [&] { s.TrackShopBuyProduct(adItem); },
       {"shop_buy_product type:string=ball product_id:string=ball_skin_2 price_type:string=reward price_value:long=0"}},
      {"moneybox", [&] { s.TrackMoneyboxShow(120, 1, *run.model); },
       {"moneybox_show coins:long=120 stars:long=1 " + levelTail}},
      {"moneybox multiply", [&] { s.TrackMoneyboxMultiplyTap(2.5f, 300, 2, *run.model); },
       {"moneybox_multiply_tap multiply_coeff:double=2.5 coins:long=300 stars:long=2 " + levelTail}},
      {"safe show", [&] { s.TrackSafeShow(safe, level); }, {"safe_show " + safeParams + " " + levelTail}},
      {"safe box", [&] { s.TrackSafeOpenBox(9, safe, level); },
       {"safe_open_box " + safeParams + " box_value:long=9 " + levelTail}},
      {"safe keys", [&] { s.TrackSafeAddKeys(safe, level); }, {"safe_add_keys " + safeParams + " " + levelTail}},
      {"safe finish", [&] { s.TrackSafeFinish(safe, level); }, {"safe_finish " + safeParams + " " + levelTail}},
      {"rating", [&] { s.TrackRatingShow(12, 40, 3, 3600); },
       {"rating_show rating_place:long=12 stars:long=40 league:long=3 time_left:long=3600"}},
      {"rating results", [&] { s.TrackRatingResultsShow(1, 90, 4, Rating::LeagueChangeStatus::Promote); },
       {"rating_results_show rating_place:long=1 stars:long=90 league:long=4 status:string=upgrade"}},
  };
  // Restart and finish each expect two lines, because level_stats goes out ahead of the event
  // itself.
  for (const Case& c : cases) {
    // Remembers the log size first, so the session start, the start sent by StartLevel and the
    // earlier rows stay out of the comparison.
    const std::size_t from = run.stack->log->Records().size();
    c.call();
    EXPECT_EQ(run.AnalyticsLines(from), c.expected) << c.what;
  }
}

// Index 9 gives position 10, and a completed count of 10 matches a configured milestone, so
// complete_level_10 comes last and has no parameters. The finish event omits level_id altogether,
// while the start and stats events keep the parameter.
TEST(AnalyticsService, ALevelWithoutIdLeavesItOutOfTheFinishOnlyAndAMilestoneFollowsTheFinish) {
  AnalyticsRun run;
  run.Boot();
  run.StartLevel(9, Gameplay::LevelMarker::Bonus, {"####", "#S.#", "####"}, "");
  // The start event below still expects level_state new with this load type.
  run.model->SetGameLoadType(Gameplay::LoadGameType::Restart);
  // Taken after StartLevel, which already sent a level_start of its own.
  const std::size_t from = run.stack->log->Records().size();
  run.Service().TrackLevelStart(*run.model);
  run.Service().TrackLevelFinish(*run.model, 10, 0, 0);
  const std::string level = "position:string=10 placement:string=main";
  // The picture has only walls, floor and a start, so the mechanics list is empty but the
  // parameter is still sent.
  const std::string tail = "has_key:long=0 level_label:string=bonus level_mechanics:string=";
  EXPECT_EQ(run.AnalyticsLines(from),
            (Lines{"level_start level_id:string= " + level + " level_state:string=new internet_connection:long=1 " + tail,
                   "level_stats level_id:string= " + level + " time_spent:long=0 hints_used:long=0 moves:long=0 " + tail,
                   "level_finish " + level + " time_spent:long=0 hints_used:long=0 internet_connection:long=1 "
                   "moves:long=0 has_key:long=0 coins:long=0 stars:long=0 level_label:string=bonus level_mechanics:string=",
                   "complete_level_10"}));
}

// Both lookups must fail before anything reaches the tracker; otherwise an event with incomplete
// parameters would be in the log.
TEST(AnalyticsService, AValueOutsideItsTableIsAProgrammingErrorAndSendsNothing) {
  AnalyticsRun run;
  run.Boot();
  const std::size_t from = run.stack->log->Records().size();
  // Locked is an item type without a price type, unlike Coins and Ads.
  Economy::ShopItem locked{"ball_skin_9", Economy::SkinCategoryId::Ball, std::nullopt, Economy::ShopItem::ItemType::Locked};
  EXPECT_THROW(run.Service().TrackShopBuyProduct(locked), std::out_of_range);
  // The cast makes a status that matches no entry, as an enum value added without a name for
  // analytics would.
  EXPECT_THROW(run.Service().TrackRatingResultsShow(1, 1, 1, static_cast<Rating::LeagueChangeStatus>(7)), std::out_of_range);
  EXPECT_EQ(run.AnalyticsLines(from), Lines{});
}

}  // namespace
}  // namespace BW::Analytics
