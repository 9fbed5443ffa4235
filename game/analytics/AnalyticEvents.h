/*
 * Fixed vocabulary for the game's own analytics: events ready to hand to a tracker's NewEvent, and
 * the keys their parameters are added under. The quoted texts are what gets reported, so changing
 * one starts a new series in the reports, while renaming a C++ constant changes nothing outside
 * the code.
 */
#pragma once
// The game's own events (analytics service only, no attribution token) and its parameter names.

#include "analytics/AnalyticEvent.h"

namespace BW::Analytics {

// These are objects, not compile-time constants like the parameter names below, so they may be
// built during static initialisation. Read them from code that runs after main has started, not
// from another file's static initialiser.
struct AnalyticEvents {
  // Every event below is made here, which keeps the Firebase-only routing in one place.
  static AnalyticEvent Own(const char* name) { return AnalyticEvent(AffectedAnalytics::Firebase, name); }
  static inline const AnalyticEvent Restart = Own("restart_use");
  static inline const AnalyticEvent RateUsShow = Own("rate_us_show");
  static inline const AnalyticEvent RateUsSend = Own("rate_us_send");
  static inline const AnalyticEvent ShopOpen = Own("shop_open");
  static inline const AnalyticEvent ShopAddCoins = Own("shop_add_coins");
  static inline const AnalyticEvent ShopBuyProduct = Own("shop_buy_product");
  static inline const AnalyticEvent MoneyboxShow = Own("moneybox_show");
  static inline const AnalyticEvent MoneyboxMultiplyTap = Own("moneybox_multiply_tap");
  static inline const AnalyticEvent ExpCoinsTmp = Own("exp_coins_tmp");
  static inline const AnalyticEvent SafeShow = Own("safe_show");
  static inline const AnalyticEvent SafeOpenBox = Own("safe_open_box");
  static inline const AnalyticEvent SafeAddKeys = Own("safe_add_keys");
  static inline const AnalyticEvent SafeFinish = Own("safe_finish");
  static inline const AnalyticEvent RatingShow = Own("rating_show");
  static inline const AnalyticEvent RatingResultsShow = Own("rating_results_show");
};

// Plain string constants, so they can be used at any time, even during static initialisation.
struct AnalyticParameters {
  static constexpr const char* MOVES = "moves";
  static constexpr const char* ITERATION = "iteration";
  // Carries the star count the player gave in rate_us_send; STARS is the key for stars in the
  // other events.
  static constexpr const char* MARK = "mark";
  static constexpr const char* VALUE = "value";
  static constexpr const char* TYPE = "type";
  static constexpr const char* PRODUCT_ID = "product_id";
  static constexpr const char* PRICE_TYPE = "price_type";
  // Sent as 0 for a shop item that has no offer.
  static constexpr const char* PRICE_VALUE = "price_value";
  static constexpr const char* COINS = "coins";
  static constexpr const char* STARS = "stars";
  static constexpr const char* MULTIPLY_COEFF = "multiply_coeff";
  static constexpr const char* VARIATION_ID = "variation_id";
  static constexpr const char* BOXES_OPEN = "boxes_open";
  static constexpr const char* BOX_VALUE = "box_value";
  static constexpr const char* PRIZE_REWARDED_LIST = "prize_rewarded_list";
  static constexpr const char* PRIZE_NAME_LIST = "prize_name_list";
  static constexpr const char* HAS_KEY = "has_key";
  static constexpr const char* RATING_PLACE = "rating_place";
  static constexpr const char* LEAGUE = "league";
  static constexpr const char* TIME_LEFT = "time_left";
  static constexpr const char* STATUS = "status";
  static constexpr const char* LEVEL_LABEL = "level_label";
  static constexpr const char* LEVEL_MECHANICS = "level_mechanics";
};

}  // namespace BW::Analytics
