/*
 * Checks the exact text of the built keys, that the listed fixed keys differ from each other, and
 * that a key written straight to the store is still seen and cleared by the save service. The
 * first two tests need no store. The last one shares a memory store between direct calls and the
 * service, as owners that bypass the service do.
 */
#include "core/SaveKeys.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/PrefsSaveService.h"
#include "engine/prefs/MemoryPreferences.h"

namespace BW::Core {
namespace {

// The expected texts are written out in full, so a changed prefix or suffix fails here before it
// can cut off stored values. Levels get no padding or separators: 1234567 gives
// "com.bw.rateus_1234567".
TEST(SaveKeysTest, BuildersFormatPlainDecimalAndNames) {
  EXPECT_EQ(SaveKeys::GetRateUsKey(12), "com.bw.rateus_12");
  EXPECT_EQ(SaveKeys::GetRateUsKey(0), "com.bw.rateus_0");
  EXPECT_EQ(SaveKeys::GetRateUsKey(-3), "com.bw.rateus_-3");
  EXPECT_EQ(SaveKeys::GetRateUsKey(1234567), "com.bw.rateus_1234567");
  EXPECT_EQ(SaveKeys::GetWalletKey("coins"), "com.bw.wallet_coins");
  EXPECT_EQ(SaveKeys::CategoryLoopInfo::UniqCompletedLevels("Regular"), "Regular_UNIQ_COMPLETED_LEVELS");
  EXPECT_EQ(SaveKeys::CategoryLoopInfo::PassedLevelsWhenLoopStarted("Regular"), "Regular_PASSED_LEVELS_WHEN_LOOP_STARTED");
  EXPECT_EQ(SaveKeys::CategoryLoopInfo::LoopEffect("Regular"), "Regular_LOOP_EFFECT");
}

TEST(SaveKeysTest, NoTwoOwnersShareAKey) {
  const std::string_view keys[] = {
      SaveKeys::TERMS_ACCEPTED_KEY, SaveKeys::MAX_SDK_VERBOSE_LOGGING, SaveKeys::LEVEL_CONFIG_DEBUG,
      SaveKeys::USER_PROGRESS_KEY, SaveKeys::USER_SCORE_KEY, SaveKeys::USER_SCORE_MOVES_KEY,
      SaveKeys::WE_WERE_APPRECIATED_KEY, SaveKeys::UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY, SaveKeys::SKIN_CATEGORY_BALL,
      SaveKeys::SKIN_CATEGORY_PAINT, SaveKeys::SKIN_CATEGORY_FIELD, SaveKeys::CONTENT_BAR_LEVEL,
      SaveKeys::CONTENT_BAR_GUIDE, SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE, SaveKeys::SHOP_MARKERS_DISMISSED,
      SaveKeys::KEY_COLLECTED_LEVEL, SaveKeys::SAFE_DATA, SaveKeys::PIGGY_BANK_BROKEN, SaveKeys::RETENTION_USER_DATA,
      SaveKeys::EARLY_INTERS_PRICE_FLOOR_STATE, SaveKeys::SESSION_KEY, SaveKeys::ADJUST_ID,
      SaveKeys::LEVEL_STATS_MOVES, SaveKeys::LEVEL_STATS_HAS_KEY, SaveKeys::LEVEL_STATS_PARAMS,
      SaveKeys::ADJUST_ECPM_SAVE, SaveKeys::LEVEL_STATS_IS_ON_LEVEL, SaveKeys::LEVEL_STATS_LEVEL_TIME,
      SaveKeys::LEVEL_STATS_STATS_LEVEL_TIME, SaveKeys::LEVEL_STATS_HINT_USED, SaveKeys::LEVEL_STATS_STATS_HINT_USED,
      SaveKeys::LEVEL_STATS_CACHED_LEVEL_ID, SaveKeys::LEVEL_STATS_CACHED_POSITION,
      SaveKeys::LEVEL_STATS_CACHED_PLACEMENT, SaveKeys::SKIP_ADS_DEBUG, SaveKeys::AMAZON_DEBUG,
      SaveKeys::FIREBASE_DEBUG, SaveKeys::SERVICE_MENU_ENABLED, RatingSaveKeys::FIRST_LAUNCHED_RATING_ENDED,
      RatingSaveKeys::RATING_DATA, RatingSaveKeys::RATING_LAST_PROGRESS_DATA, RatingSaveKeys::RATING_RESULTS_DATA,
      RatingSaveKeys::PLAYER_NAME, PlayerPreferenceKeys::SOUND_ENABLED_KEY, PlayerPreferenceKeys::VIBRO_ENABLED_KEY,
      PlayerPreferenceKeys::MUSIC_ENABLED_KEY, PlayerPreferenceKeys::SETTINGS_LARGE_FONT_ENABLED_KEY,
      PlayerPreferenceKeys::THEME_ENABLED_KEY, PlayerPreferenceKeys::PENDING_PUSHES_JSON_KEY,
  };
  std::set<std::string_view> seen;
  // insert gives false in second when the text is already in the set. string_view compares
  // characters and not addresses, so two constants with equal text collide.
  for (std::string_view key : keys) EXPECT_TRUE(seen.insert(key).second) << key;
}

TEST(SaveKeysTest, DirectStoreKeysAreSeenAndClearedByTheSaveService) {
  auto store = std::make_shared<engine::MemoryPreferences>();
  PrefsSaveService save(store);
  store->SetInt(SaveKeys::UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY, 0);
  EXPECT_TRUE(save.HasKey(SaveKeys::UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY));
  save.ClearAllPrefs();
  // The stored value was 0, so getting the fallback 1 shows that the key is gone.
  EXPECT_EQ(store->GetInt(SaveKeys::UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY, 1), 1);
}

}  // namespace
}  // namespace BW::Core
