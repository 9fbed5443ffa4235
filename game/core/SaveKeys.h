#pragma once
// Every key of the preferences store, in one place so that an owner and the debug pages that touch
// its value use the same text. Keys are compared exactly and share one flat namespace: two owners
// must never use the same text. Readers always supply their own missing-key value.

#include <string>
#include <string_view>

namespace BW::Core {

struct SaveKeys {
  // Set true once the terms popup closed; missing: the popup is shown.
  static constexpr std::string_view TERMS_ACCEPTED_KEY = "terms_accepted_key";
  static constexpr std::string_view MAX_SDK_VERBOSE_LOGGING = "max_sdk_verbose_logging";
  // A levels-config id chosen in the service menu; missing: the remote choice stands.
  static constexpr std::string_view LEVEL_CONFIG_DEBUG = "level_config_debug";
  // Completed levels (missing: 0), score (missing: 1) and score moves (missing: 0).
  static constexpr std::string_view USER_PROGRESS_KEY = "com.bw.user_progress";
  static constexpr std::string_view USER_SCORE_KEY = "com.bw.user_score";
  static constexpr std::string_view USER_SCORE_MOVES_KEY = "com.bw.user_score_moves";
  // Presence-only: once the player rated us, no more prompts.
  static constexpr std::string_view WE_WERE_APPRECIATED_KEY = "WE_WERE_APPRECIATED_KEY";
  // Written straight to the store by the remote-config debug switch (missing: 1, on).
  static constexpr std::string_view UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY = "debug_update_remote_config_once_per_day";

  // Economy.
  static constexpr std::string_view SKIN_CATEGORY_BALL = "SKIN_CATEGORY_BALL";
  static constexpr std::string_view SKIN_CATEGORY_PAINT = "SKIN_CATEGORY_PAINT";
  static constexpr std::string_view SKIN_CATEGORY_FIELD = "SKIN_CATEGORY_FIELD";
  static constexpr std::string_view CONTENT_BAR_LEVEL = "CONTENT_BAR_LEVEL";
  static constexpr std::string_view CONTENT_BAR_GUIDE = "CONTENT_BAR_GUIDE";
  static constexpr std::string_view SHOP_ICON_MARKER_DISMISSED_ONCE = "SHOP_ICON_MARKER_DISMISSED_ONCE";
  static constexpr std::string_view SHOP_MARKERS_DISMISSED = "SHOP_MARKERS_DISMISSED";
  static constexpr std::string_view KEY_COLLECTED_LEVEL = "KEY_COLLECTED_LEVEL";
  static constexpr std::string_view SAFE_DATA = "SAFE_DATA";
  static constexpr std::string_view PIGGY_BANK_BROKEN = "PIGGY_BANK_BROKEN";

  // Ads (straight to the store).
  static constexpr std::string_view RETENTION_USER_DATA = "retention_user_data";
  static constexpr std::string_view EARLY_INTERS_PRICE_FLOOR_STATE = "early_inters_price_floor_state";

  // Analytics.
  static constexpr std::string_view SESSION_KEY = "bw.user_session";
  static constexpr std::string_view ADJUST_ID = "bw.adjust.id";
  static constexpr std::string_view LEVEL_STATS_MOVES = "LEVEL_STATS_MOVES";
  static constexpr std::string_view LEVEL_STATS_HAS_KEY = "LEVEL_STATS_HAS_KEY";
  static constexpr std::string_view LEVEL_STATS_PARAMS = "LEVEL_STATS_PARAMS";
  // Straight to the store.
  static constexpr std::string_view ADJUST_ECPM_SAVE = "ADJUST_ECPM_SAVE";
  static constexpr std::string_view LEVEL_STATS_IS_ON_LEVEL = "level_stats_is_on_level";
  static constexpr std::string_view LEVEL_STATS_LEVEL_TIME = "level_stats_level_time";
  static constexpr std::string_view LEVEL_STATS_STATS_LEVEL_TIME = "level_stats_stats_level_time";
  static constexpr std::string_view LEVEL_STATS_HINT_USED = "level_stats_hint_used";
  static constexpr std::string_view LEVEL_STATS_STATS_HINT_USED = "level_stats_stats_hint_used";
  static constexpr std::string_view LEVEL_STATS_CACHED_LEVEL_ID = "level_stats_cached_level_id";
  static constexpr std::string_view LEVEL_STATS_CACHED_POSITION = "level_stats_cached_position";
  static constexpr std::string_view LEVEL_STATS_CACHED_PLACEMENT = "level_stats_cached_placement";

  // Service menu.
  static constexpr std::string_view SKIP_ADS_DEBUG = "skip_ads_debug";
  static constexpr std::string_view AMAZON_DEBUG = "amazon_debug";
  static constexpr std::string_view FIREBASE_DEBUG = "firebase_debug";
  // Straight to the store.
  static constexpr std::string_view SERVICE_MENU_ENABLED = "com.bramblewick.servicemenu.enabled";

  // Presence-only: the rate-us prompt was shown at that level. "com.bw.rateus_12".
  static std::string GetRateUsKey(int level);
  // "com.bw.wallet_coins".
  static std::string GetWalletKey(std::string_view walletKey);

  // The loop keys of a level category, built from the category's name ("Regular").
  struct CategoryLoopInfo {
    static std::string UniqCompletedLevels(std::string_view categoryName);
    static std::string PassedLevelsWhenLoopStarted(std::string_view categoryName);
    static std::string LoopEffect(std::string_view categoryName);
  };
};

// The league's keys.
struct RatingSaveKeys {
  static constexpr std::string_view FIRST_LAUNCHED_RATING_ENDED = "FIRST_RATING_LAUNCH";
  static constexpr std::string_view RATING_DATA = "RATING_DATA";
  static constexpr std::string_view RATING_LAST_PROGRESS_DATA = "RATING_LAST_PROGRESS_DATA";
  static constexpr std::string_view RATING_RESULTS_DATA = "RATING_RESULTS_DATA";
  static constexpr std::string_view PLAYER_NAME = "PLAYER_NAME";
  // A week's rewards being paid: each wallet's count once paid. Present only between the start of
  // a payment and its end; a start that finds it finishes the payment.
  static constexpr std::string_view RATING_REWARDS_PAYMENT = "RATING_REWARDS_PAYMENT";
};

// The player's settings (see PlayerPreferences).
struct PlayerPreferenceKeys {
  static constexpr std::string_view SOUND_ENABLED_KEY = "sound_enabled_key";
  static constexpr std::string_view VIBRO_ENABLED_KEY = "vibro_enabled_key";
  static constexpr std::string_view MUSIC_ENABLED_KEY = "music_enabled_key";
  static constexpr std::string_view SETTINGS_LARGE_FONT_ENABLED_KEY = "settings_large_font_key";
  static constexpr std::string_view THEME_ENABLED_KEY = "theme_enabled_key";
  static constexpr std::string_view PENDING_PUSHES_JSON_KEY = "pending_pushes_json";
};

}  // namespace BW::Core
