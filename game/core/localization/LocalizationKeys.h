/*
 * Ties named screen texts to their table, their key and whether they take arguments, all as
 * compile-time data. The table names and key constants supply the strings, and the catalogue array
 * joins them into rows that can be walked or addressed by position. Position is part of the
 * contract: the tests expect row i to have id i + 1 in the locale files and the shared references
 * to follow the same order, so adding, moving or removing a row touches all of these. The strings
 * are views of literals, so they stay valid for the whole run.
 */
#pragma once
// The texts the code names for the screen: the two string tables and their entry keys, in catalogue
// order. The translations live in assets/localization/<locale>.json.

#include <array>
#include <string_view>

namespace BW::Core {

// A named scope for two constants; no object of it is needed. The values must equal the table
// names under "tables" in the locale JSON, because a lookup takes the table and the key together
// and a misspelt name finds nothing.
struct LocalizationTables {
  // Holds catalogue rows 0 to 42, which are ids 1 to 43.
  static constexpr std::string_view GENERAL = "general";
  // Holds rows 43 to 71, ids 44 to 72. SetUpLocalization also makes it the default table, so a
  // lookup by key alone searches here and not in GENERAL.
  static constexpr std::string_view RATING = "rating";
};

namespace LocalizationKeys {
// The keys are inline so that all source files including this header share one object for each. A
// key must match the locale files letter for letter; a typo still compiles and only shows as a
// failed lookup.
inline constexpr std::string_view LEVEL_NUMBER = "level_number";
inline constexpr std::string_view SHOP_BALL_TAB = "shop.ball_tab";
inline constexpr std::string_view SHOP_PAINT_TAB = "shop.paint_tab";
inline constexpr std::string_view SHOP_FIELD_TAB = "shop.field_tab";
inline constexpr std::string_view APPLY_BUTTON = "apply_button";
// Row 5, and its text takes an argument although most button texts do not, so its accessor needs a
// value to show.
inline constexpr std::string_view SHOP_ADD_COINS_BUTTON = "shop.add_coins_button";
inline constexpr std::string_view HUD_ADD_COINS_BUBBLE = "hud.add_coins_bubble";
// Similar names can differ in kind: this key and the two after it have texts with arguments, while
// shop.alert_keys is plain. The flag in the catalogue decides, not the name.
inline constexpr std::string_view SHOP_LVLS_COUNT_SUFFIX = "shop.lvls_count_suffix";
inline constexpr std::string_view SHOP_ADS_COUNT_SUFFIX = "shop.ads_count_suffix";
inline constexpr std::string_view SHOP_ALERT_LEVELS = "shop.alert_levels";
inline constexpr std::string_view SHOP_ALERT_KEYS = "shop.alert_keys";
// A complete key that is also the prefix of the four below it. That causes no clash, because the
// dots are just characters in a flat string and keys are compared whole.
inline constexpr std::string_view SAFE = "safe";
inline constexpr std::string_view SAFE_AWARDS_TITLE = "safe.awards_title";
inline constexpr std::string_view SAFE_NEW_SKIN = "safe.new_skin";
inline constexpr std::string_view SAFE_LOCKS_DESCRIPTION = "safe.locks_description";
inline constexpr std::string_view SAFE_CONTINUE_BUTTON = "safe.continue_button";
inline constexpr std::string_view FINISH_BUTTON = "finish_button";
inline constexpr std::string_view REWARD_MULTIPLIER_TITLE = "reward_multiplier.title";
inline constexpr std::string_view REWARD_MULTIPLIER_MULTIPLY_BUTTON = "reward_multiplier.multiply_button";
inline constexpr std::string_view CONTINUE_BUTTON = "continue_button";
inline constexpr std::string_view CONTENT_BAR_TITLE = "content_bar.title";
inline constexpr std::string_view CONTENT_BAR_CONGRATS = "content_bar.congrats";
inline constexpr std::string_view SETTINGS_TITLE = "settings.title";
inline constexpr std::string_view SETTINGS_SOUND = "settings.sound";
inline constexpr std::string_view SETTINGS_VIBRO = "settings.vibro";
inline constexpr std::string_view SETTINGS_PRIVACY = "settings.privacy";
inline constexpr std::string_view SETTINGS_TERMS = "settings.terms";
// Stands apart from the other shop keys because the order follows the ids, not the prefixes: this
// is row 27, id 28. Moving its row up to join them would shift the rows in between by one and
// break the match of position and id.
inline constexpr std::string_view SHOP_NEW_SKIN_TIP = "shop.new_skin_tip";
inline constexpr std::string_view RATE_US_TITLE = "rate_us.title";
inline constexpr std::string_view RATE_US_DESCRIPTION = "rate_us.description";
inline constexpr std::string_view RATE_SAD_TITLE = "rate_sad.title";
inline constexpr std::string_view RATE_SAD_DESCRIPTION = "rate_sad.description";
inline constexpr std::string_view OK_BUTTON = "ok_button";
inline constexpr std::string_view POPUP_ADS_VIDEO_COMING_SOON = "popup.ads.video_coming_soon";
inline constexpr std::string_view POPUP_ADS_VIDEO_NOT_AVAILABLE = "popup.ads.video_not_available";
inline constexpr std::string_view POPUP_ADS_WATCH_FULL_VIDEO = "popup.ads.watch_full_video";
inline constexpr std::string_view POPUP_CHECK_INTERNET_CONNECTION = "popup.check_internet_connection";
inline constexpr std::string_view TERMS_TITLE = "terms.title";
inline constexpr std::string_view TERMS_ACCEPT = "terms.accept";
inline constexpr std::string_view TERMS_DESCRIPTION = "terms.description";
inline constexpr std::string_view LABEL_BONUS = "label_bonus";
inline constexpr std::string_view LABEL_HARD = "label_hard";
// Row 42, the last one in GENERAL. A key appended to that table goes after this one and pushes the
// RATING rows down by one, so their ids and the border of 43 in the catalogue test have to change
// with it.
inline constexpr std::string_view SKIP_BUTTON = "skip_button";
// Row 43, id 44: the first entry of the RATING table.
inline constexpr std::string_view RATING_TITLE = "rating.title";
// The timer texts sit in the RATING table despite their prefix, so asking GENERAL for them finds
// nothing. This one and the three after it take arguments.
inline constexpr std::string_view TIMER_DAYS_HOURS = "timer.days_hours";
inline constexpr std::string_view TIMER_HOURS_MINUTES = "timer.hours_minutes";
// The larger unit is the first argument: 4 and 7 give "4m 7s" in English.
inline constexpr std::string_view TIMER_MINUTES_SECONDS = "timer.minutes_seconds";
inline constexpr std::string_view TIMER_SECONDS = "timer.seconds";
inline constexpr std::string_view LEAGUE_SAPPHIRE = "league.sapphire";
inline constexpr std::string_view LEAGUE_AMETHYST = "league.amethyst";
inline constexpr std::string_view LEAGUE_PURPLE = "league.purple";
inline constexpr std::string_view LEAGUE_CORAL = "league.coral";
inline constexpr std::string_view LEAGUE_JADE = "league.jade";
inline constexpr std::string_view LEAGUE_DIAMOND = "league.diamond";
inline constexpr std::string_view RATING_ZONE_UP = "rating.zone_up";
inline constexpr std::string_view RATING_ZONE_DOWN = "rating.zone_down";
inline constexpr std::string_view RATING_PLAYER_UP_ZONE = "rating.player_up_zone";
inline constexpr std::string_view RATING_PLAYER_DOWN_ZONE = "rating.player_down_zone";
// Also a RATING entry, although nothing in the key says so; the table has to be read from the
// catalogue row, here row 58.
inline constexpr std::string_view TAP_TO_CONTINUE = "tap_to_continue";
inline constexpr std::string_view RATING_OVER_TITLE = "rating_over.title";
// Row 60, id 61. Apart from the timers it is the one RATING text that takes an argument, a
// percentage such as 12.5, which goes in front of a percent sign that belongs to the text.
inline constexpr std::string_view LEAGUE_END_BEST_PLAYERS = "league_end.best_players";
inline constexpr std::string_view LEAGUE_END_UNCHANGED = "league_end.unchanged";
inline constexpr std::string_view EDIT_NAME_DESCRIPTION = "edit_name.description";
inline constexpr std::string_view EDIT_NAME_SAVE_BUTTON = "edit_name.save_button";
inline constexpr std::string_view EDIT_NAME_ERROR_LATIN_ONLY = "edit_name.error.latin_only";
inline constexpr std::string_view EDIT_NAME_ERROR_MIN_LENGTH = "edit_name.error.min_length";
inline constexpr std::string_view EDIT_NAME_ERROR_MAX_LENGTH = "edit_name.error.max_length";
inline constexpr std::string_view RATING_INFO_TEXT1 = "rating_info.text1";
inline constexpr std::string_view RATING_INFO_TEXT2 = "rating_info.text2";
inline constexpr std::string_view RATING_INFO_TEXT3 = "rating_info.text3";
inline constexpr std::string_view RATING_INFO_TEXT4 = "rating_info.text4";
// Row 71, id 72, so the last id equals the entry count. New RATING keys that belong to the
// catalogue go after this one.
inline constexpr std::string_view GET_REWARD = "get_reward";
// Not a catalogue entry: the short duration text looks it up in the default table.
inline constexpr std::string_view TIMER_MINUTES = "timer.minutes";
}  // namespace LocalizationKeys

// One catalogue entry; formatted entries take format arguments.
struct LocalizationEntry {
  // The accessor's name as plain text. The compiler does not compare it with the functions of that
  // name, so renaming an accessor means changing it here by hand; the catalogue test prints it to
  // identify a failing row.
  std::string_view member;
  // The single table that contains the key. The catalogue test fails if the key is missing from it
  // or also turns up in the other one.
  std::string_view table;
  // Must be unique across both tables, since a search by key stops at the first row that matches.
  std::string_view key;
  // Has to agree with two other places: the text must contain "{0}" exactly when this is true, and
  // the accessor must take arguments exactly then. Changing a text from plain to formatted
  // therefore means changing the locale files, the accessor and this flag together.
  bool formatted;
};

// 43 GENERAL rows plus 29 RATING rows. One row more than this does not compile, but one row fewer
// does: the array then ends in an entry with empty strings and a false flag, which only a lookup
// would reveal. Change the number together with the rows.
inline constexpr std::size_t LocalizationEntryCount = 72;
// Each row gives the member, table, key and formatted flag in that order. The outer braces belong
// to std::array and the inner ones to the array it wraps. Being constexpr, the catalogue is ready
// before any code runs, so static initializers elsewhere can read it without depending on
// initialization order.
inline constexpr std::array<LocalizationEntry, LocalizationEntryCount> LocalizationCatalogue = {{
    {"LevelNumber", LocalizationTables::GENERAL, LocalizationKeys::LEVEL_NUMBER, true},
    {"ShopBallTab", LocalizationTables::GENERAL, LocalizationKeys::SHOP_BALL_TAB, false},
    {"ShopPaintTab", LocalizationTables::GENERAL, LocalizationKeys::SHOP_PAINT_TAB, false},
    {"ShopFieldTab", LocalizationTables::GENERAL, LocalizationKeys::SHOP_FIELD_TAB, false},
    {"ApplyButton", LocalizationTables::GENERAL, LocalizationKeys::APPLY_BUTTON, false},
    {"ShopAddCoinsButton", LocalizationTables::GENERAL, LocalizationKeys::SHOP_ADD_COINS_BUTTON, true},
    {"HudAddCoinsBubble", LocalizationTables::GENERAL, LocalizationKeys::HUD_ADD_COINS_BUBBLE, false},
    {"ShopLvlsCountSuffix", LocalizationTables::GENERAL, LocalizationKeys::SHOP_LVLS_COUNT_SUFFIX, true},
    {"ShopAdsCountSuffix", LocalizationTables::GENERAL, LocalizationKeys::SHOP_ADS_COUNT_SUFFIX, true},
    {"ShopAlertLevels", LocalizationTables::GENERAL, LocalizationKeys::SHOP_ALERT_LEVELS, true},
    {"ShopAlertKeys", LocalizationTables::GENERAL, LocalizationKeys::SHOP_ALERT_KEYS, false},
    {"Safe", LocalizationTables::GENERAL, LocalizationKeys::SAFE, false},
    {"SafeAwardsTitle", LocalizationTables::GENERAL, LocalizationKeys::SAFE_AWARDS_TITLE, false},
    {"SafeNewSkin", LocalizationTables::GENERAL, LocalizationKeys::SAFE_NEW_SKIN, false},
    {"SafeLocksDescription", LocalizationTables::GENERAL, LocalizationKeys::SAFE_LOCKS_DESCRIPTION, false},
    {"SafeContinueButton", LocalizationTables::GENERAL, LocalizationKeys::SAFE_CONTINUE_BUTTON, false},
    {"FinishButton", LocalizationTables::GENERAL, LocalizationKeys::FINISH_BUTTON, false},
    {"RewardMultiplierTitle", LocalizationTables::GENERAL, LocalizationKeys::REWARD_MULTIPLIER_TITLE, false},
    {"RewardMultiplierMultiplyButton", LocalizationTables::GENERAL, LocalizationKeys::REWARD_MULTIPLIER_MULTIPLY_BUTTON, false},
    {"ContinueButton", LocalizationTables::GENERAL, LocalizationKeys::CONTINUE_BUTTON, false},
    {"ContentBarTitle", LocalizationTables::GENERAL, LocalizationKeys::CONTENT_BAR_TITLE, false},
    {"ContentBarCongrats", LocalizationTables::GENERAL, LocalizationKeys::CONTENT_BAR_CONGRATS, false},
    {"SettingsTitle", LocalizationTables::GENERAL, LocalizationKeys::SETTINGS_TITLE, false},
    {"SettingsSound", LocalizationTables::GENERAL, LocalizationKeys::SETTINGS_SOUND, false},
    {"SettingsVibro", LocalizationTables::GENERAL, LocalizationKeys::SETTINGS_VIBRO, false},
    {"SettingsPrivacy", LocalizationTables::GENERAL, LocalizationKeys::SETTINGS_PRIVACY, false},
    {"SettingsTerms", LocalizationTables::GENERAL, LocalizationKeys::SETTINGS_TERMS, false},
    {"ShopNewSkinTip", LocalizationTables::GENERAL, LocalizationKeys::SHOP_NEW_SKIN_TIP, false},
    {"RateUsTitle", LocalizationTables::GENERAL, LocalizationKeys::RATE_US_TITLE, false},
    {"RateUsDescription", LocalizationTables::GENERAL, LocalizationKeys::RATE_US_DESCRIPTION, false},
    {"RateSadTitle", LocalizationTables::GENERAL, LocalizationKeys::RATE_SAD_TITLE, false},
    {"RateSadDescription", LocalizationTables::GENERAL, LocalizationKeys::RATE_SAD_DESCRIPTION, false},
    {"OkButton", LocalizationTables::GENERAL, LocalizationKeys::OK_BUTTON, false},
    {"PopupAdsVideoComingSoon", LocalizationTables::GENERAL, LocalizationKeys::POPUP_ADS_VIDEO_COMING_SOON, false},
    {"PopupAdsVideoNotAvailable", LocalizationTables::GENERAL, LocalizationKeys::POPUP_ADS_VIDEO_NOT_AVAILABLE, false},
    {"PopupAdsWatchFullVideo", LocalizationTables::GENERAL, LocalizationKeys::POPUP_ADS_WATCH_FULL_VIDEO, false},
    {"PopupCheckInternetConnection", LocalizationTables::GENERAL, LocalizationKeys::POPUP_CHECK_INTERNET_CONNECTION, false},
    {"TermsTitle", LocalizationTables::GENERAL, LocalizationKeys::TERMS_TITLE, false},
    {"TermsAccept", LocalizationTables::GENERAL, LocalizationKeys::TERMS_ACCEPT, false},
    {"TermsDescription", LocalizationTables::GENERAL, LocalizationKeys::TERMS_DESCRIPTION, false},
    {"LabelBonus", LocalizationTables::GENERAL, LocalizationKeys::LABEL_BONUS, false},
    {"LabelHard", LocalizationTables::GENERAL, LocalizationKeys::LABEL_HARD, false},
    {"SkipButton", LocalizationTables::GENERAL, LocalizationKeys::SKIP_BUTTON, false},
    {"RatingTitle", LocalizationTables::RATING, LocalizationKeys::RATING_TITLE, false},
    {"TimerDaysHours", LocalizationTables::RATING, LocalizationKeys::TIMER_DAYS_HOURS, true},
    {"TimerHoursMinutes", LocalizationTables::RATING, LocalizationKeys::TIMER_HOURS_MINUTES, true},
    {"TimerMinutesSeconds", LocalizationTables::RATING, LocalizationKeys::TIMER_MINUTES_SECONDS, true},
    {"TimerSeconds", LocalizationTables::RATING, LocalizationKeys::TIMER_SECONDS, true},
    {"LeagueSapphire", LocalizationTables::RATING, LocalizationKeys::LEAGUE_SAPPHIRE, false},
    {"LeagueAmethyst", LocalizationTables::RATING, LocalizationKeys::LEAGUE_AMETHYST, false},
    {"LeaguePurple", LocalizationTables::RATING, LocalizationKeys::LEAGUE_PURPLE, false},
    {"LeagueCoral", LocalizationTables::RATING, LocalizationKeys::LEAGUE_CORAL, false},
    {"LeagueJade", LocalizationTables::RATING, LocalizationKeys::LEAGUE_JADE, false},
    {"LeagueDiamond", LocalizationTables::RATING, LocalizationKeys::LEAGUE_DIAMOND, false},
    {"RatingZoneUp", LocalizationTables::RATING, LocalizationKeys::RATING_ZONE_UP, false},
    {"RatingZoneDown", LocalizationTables::RATING, LocalizationKeys::RATING_ZONE_DOWN, false},
    {"RatingPlayerUpZone", LocalizationTables::RATING, LocalizationKeys::RATING_PLAYER_UP_ZONE, false},
    {"RatingPlayerDownZone", LocalizationTables::RATING, LocalizationKeys::RATING_PLAYER_DOWN_ZONE, false},
    {"TapToContinue", LocalizationTables::RATING, LocalizationKeys::TAP_TO_CONTINUE, false},
    {"RatingOverTitle", LocalizationTables::RATING, LocalizationKeys::RATING_OVER_TITLE, false},
    {"LeagueEndBestPlayers", LocalizationTables::RATING, LocalizationKeys::LEAGUE_END_BEST_PLAYERS, true},
    {"LeagueEndUnchanged", LocalizationTables::RATING, LocalizationKeys::LEAGUE_END_UNCHANGED, false},
    {"EditNameDescription", LocalizationTables::RATING, LocalizationKeys::EDIT_NAME_DESCRIPTION, false},
    {"EditNameSaveButton", LocalizationTables::RATING, LocalizationKeys::EDIT_NAME_SAVE_BUTTON, false},
    {"EditNameErrorLatinOnly", LocalizationTables::RATING, LocalizationKeys::EDIT_NAME_ERROR_LATIN_ONLY, false},
    {"EditNameErrorMinLength", LocalizationTables::RATING, LocalizationKeys::EDIT_NAME_ERROR_MIN_LENGTH, false},
    {"EditNameErrorMaxLength", LocalizationTables::RATING, LocalizationKeys::EDIT_NAME_ERROR_MAX_LENGTH, false},
    {"RatingInfoText1", LocalizationTables::RATING, LocalizationKeys::RATING_INFO_TEXT1, false},
    {"RatingInfoText2", LocalizationTables::RATING, LocalizationKeys::RATING_INFO_TEXT2, false},
    {"RatingInfoText3", LocalizationTables::RATING, LocalizationKeys::RATING_INFO_TEXT3, false},
    {"RatingInfoText4", LocalizationTables::RATING, LocalizationKeys::RATING_INFO_TEXT4, false},
    {"GetReward", LocalizationTables::RATING, LocalizationKeys::GET_REWARD, false},
}};

}  // namespace BW::Core
