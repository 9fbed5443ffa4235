/*
 * Checks the localization catalogue, and the accessors that go with it, against the locale files
 * in the assets folder. The fixture reloads the shared LocalizationSettings before each test and
 * clears the shared arguments and settings afterwards, since both outlive a single test. Two tests
 * walk the catalogue, one by position and one by accessor name; the others follow formatted values
 * and live bindings. In a binding, Localize joins a FakeText to a shared reference through a
 * listener on the same node, and a change of arguments or locale then pushes a new string into
 * SetText.
 */
#include <algorithm>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "core/localization/LocalizationKeys.h"
#include "core/localization/LocalizationSetup.h"
#include "core/localization/Localized.h"
#include "core/localization/LocalizedStrings.h"
#include "engine/core/FrameLoop.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/Scene.h"
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Core {
namespace {

using Utilities::LocalizationUtils;

// Stands in for an on-screen text: it keeps the last string pushed and counts the pushes, so a
// test can tell one update from a doubled one even when the final text is the same.
struct FakeText final : engine::Component {
  std::string text;
  int sets = 0;
  // Counts a push even when the value is unchanged, so a redundant update still shows up in sets.
  void SetText(const std::string& value) {
    text = value;
    ++sets;
  }
};

// A second locale with just the two entries that the locale-change test binds. Ids and keys match
// the catalogue: league_end.best_players is row 60, hence id 61.
constexpr const char* kTestLocale = R"json({"code": "de-DE", "tables": {
  "general": [{"id": 1, "key": "level_number", "text": "Stufe {0}"}],
  "rating": [{"id": 61, "key": "league_end.best_players", "text": "Die besten {0} %"}]}})json";

// Each test gets a new fixture object, but the settings and the shared references belong to the
// whole process, so the constructor and destructor must bring them back to a known state.
class LocalizationCatalogueTest : public ::testing::Test {
 protected:
  LocalizationCatalogueTest() {
    // Drops whatever an earlier test left in the shared settings, such as the German locale,
    // before the asset files are loaded.
    settings.Clear();
    EXPECT_TRUE(SetUpLocalization(settings, std::string(BW_ASSETS_DIR) + "/localization"));
  }
  ~LocalizationCatalogueTest() override {
    // Shared references keep their arguments between tests, so a 20 set in one would otherwise
    // appear in the next. The destructor body runs before the members are destroyed, so the scene
    // and its texts still exist if this pushes an update.
    for (const auto& reference : LocalizedStrings::All()) reference->SetArguments({});
    settings.Clear();
  }
  // Gives each text a node of its own. Listeners are kept one per node, so two texts on one node
  // could not be told apart by their bindings.
  FakeText& MakeText() { return scene.CreateNode("Text").AddComponent<FakeText>(); }

  // Refers to the process-wide instance instead of owning one. It is bound before the constructor
  // body runs, which is why that body can already use it.
  engine::LocalizationSettings& settings = engine::LocalizationSettings::Shared();
  engine::FrameLoop loop;
  // Declared after the loop so that it is destroyed first; a scene attached to the loop never
  // outlives it.
  engine::Scene scene;
};

// Walks the catalogue by position and ties each row to its table, its id, its kind of text and the
// shared reference at the same index.
TEST_F(LocalizationCatalogueTest, EveryEntryResolvesInItsOwnTable) {
  for (std::size_t i = 0; i < LocalizationEntryCount; ++i) {
    const LocalizationEntry& entry = LocalizationCatalogue[i];
    // Adds the member and key to a failure message, since the loop index alone would not tell
    // which row failed.
    SCOPED_TRACE(std::string(entry.member) + " " + std::string(entry.key));
    const std::string_view other =
        entry.table == LocalizationTables::GENERAL ? LocalizationTables::RATING : LocalizationTables::GENERAL;
    // Pins the border between the tables: row 42, SkipButton, is the last in GENERAL and row 43,
    // RatingTitle, the first in RATING. A new GENERAL row moves this number.
    EXPECT_EQ(entry.table, i < 43 ? LocalizationTables::GENERAL : LocalizationTables::RATING);

    const std::optional<std::string> text = settings.FindEntry(entry.table, entry.key);
    // Must be an ASSERT, because the lines below dereference the optional. A missing entry ends
    // the whole test, so later rows go unchecked in that run.
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->empty());
    // A key may live in one table only; a copy in the other would let a lookup with the wrong
    // table succeed unnoticed.
    EXPECT_FALSE(settings.FindEntry(other, entry.key).has_value());
    // Ids count from 1 while rows count from 0, so row 0 has id 1 and row 60 has id 61. Reordering
    // rows without changing the ids in the locale files fails here.
    EXPECT_EQ(settings.EntryId(entry.table, entry.key), static_cast<std::int64_t>(i + 1));
    // A formatted text shows its first argument; a plain one has no item left unfilled.
    EXPECT_EQ(text->find("{0}") != std::string::npos, entry.formatted);

    // All() has to follow the catalogue order, as the same index is used for both.
    const auto& shared = LocalizedStrings::All()[i];
    EXPECT_EQ(shared->TableReference(), entry.table);
    EXPECT_EQ(shared->EntryReference(), entry.key);
    // Get takes only an index and no arguments, so it is compared with the stored text just for
    // plain entries.
    if (!entry.formatted) {
      EXPECT_EQ(Localized::Get(i), *text);
    }
  }
}

// Each named accessor and shared reference must reach the entry its name says, whatever the order
// of the catalogue; a slip of one index would show the neighbour's text.
TEST_F(LocalizationCatalogueTest, NamedAccessorsReachTheirOwnEntries) {
  using Plain = std::string (*)();
  using Formatted = std::string (*)(const Localized::Arguments&);
  struct Named {
    std::string_view key;
    const LocalizedStrings::Reference& (*shared)();
    // The accessor's signature picks the alternative: one without parameters converts only to
    // Plain, one taking Arguments only to Formatted. The variant therefore records which kind of
    // accessor was written.
    std::variant<Plain, Formatted> text;
  };
  // Rows are matched to the catalogue by key, so their order here does not affect the result.
  const Named named[] = {
      {LocalizationKeys::LEVEL_NUMBER, LocalizedStrings::LevelNumber, Localized::LevelNumber},
      {LocalizationKeys::SHOP_BALL_TAB, LocalizedStrings::ShopBallTab, Localized::ShopBallTab},
      {LocalizationKeys::SHOP_PAINT_TAB, LocalizedStrings::ShopPaintTab, Localized::ShopPaintTab},
      {LocalizationKeys::SHOP_FIELD_TAB, LocalizedStrings::ShopFieldTab, Localized::ShopFieldTab},
      {LocalizationKeys::APPLY_BUTTON, LocalizedStrings::ApplyButton, Localized::ApplyButton},
      {LocalizationKeys::SHOP_ADD_COINS_BUTTON, LocalizedStrings::ShopAddCoinsButton, Localized::ShopAddCoinsButton},
      {LocalizationKeys::HUD_ADD_COINS_BUBBLE, LocalizedStrings::HudAddCoinsBubble, Localized::HudAddCoinsBubble},
      {LocalizationKeys::SHOP_LVLS_COUNT_SUFFIX, LocalizedStrings::ShopLvlsCountSuffix, Localized::ShopLvlsCountSuffix},
      {LocalizationKeys::SHOP_ADS_COUNT_SUFFIX, LocalizedStrings::ShopAdsCountSuffix, Localized::ShopAdsCountSuffix},
      {LocalizationKeys::SHOP_ALERT_LEVELS, LocalizedStrings::ShopAlertLevels, Localized::ShopAlertLevels},
      {LocalizationKeys::SHOP_ALERT_KEYS, LocalizedStrings::ShopAlertKeys, Localized::ShopAlertKeys},
      {LocalizationKeys::SAFE, LocalizedStrings::Safe, Localized::Safe},
      {LocalizationKeys::SAFE_AWARDS_TITLE, LocalizedStrings::SafeAwardsTitle, Localized::SafeAwardsTitle},
      {LocalizationKeys::SAFE_NEW_SKIN, LocalizedStrings::SafeNewSkin, Localized::SafeNewSkin},
      {LocalizationKeys::SAFE_LOCKS_DESCRIPTION, LocalizedStrings::SafeLocksDescription, Localized::SafeLocksDescription},
      {LocalizationKeys::SAFE_CONTINUE_BUTTON, LocalizedStrings::SafeContinueButton, Localized::SafeContinueButton},
      {LocalizationKeys::FINISH_BUTTON, LocalizedStrings::FinishButton, Localized::FinishButton},
      {LocalizationKeys::REWARD_MULTIPLIER_TITLE, LocalizedStrings::RewardMultiplierTitle, Localized::RewardMultiplierTitle},
      {LocalizationKeys::REWARD_MULTIPLIER_MULTIPLY_BUTTON, LocalizedStrings::RewardMultiplierMultiplyButton, Localized::RewardMultiplierMultiplyButton},
      {LocalizationKeys::CONTINUE_BUTTON, LocalizedStrings::ContinueButton, Localized::ContinueButton},
      {LocalizationKeys::CONTENT_BAR_TITLE, LocalizedStrings::ContentBarTitle, Localized::ContentBarTitle},
      {LocalizationKeys::CONTENT_BAR_CONGRATS, LocalizedStrings::ContentBarCongrats, Localized::ContentBarCongrats},
      {LocalizationKeys::SETTINGS_TITLE, LocalizedStrings::SettingsTitle, Localized::SettingsTitle},
      {LocalizationKeys::SETTINGS_SOUND, LocalizedStrings::SettingsSound, Localized::SettingsSound},
      {LocalizationKeys::SETTINGS_VIBRO, LocalizedStrings::SettingsVibro, Localized::SettingsVibro},
      {LocalizationKeys::SETTINGS_PRIVACY, LocalizedStrings::SettingsPrivacy, Localized::SettingsPrivacy},
      {LocalizationKeys::SETTINGS_TERMS, LocalizedStrings::SettingsTerms, Localized::SettingsTerms},
      {LocalizationKeys::SHOP_NEW_SKIN_TIP, LocalizedStrings::ShopNewSkinTip, Localized::ShopNewSkinTip},
      {LocalizationKeys::RATE_US_TITLE, LocalizedStrings::RateUsTitle, Localized::RateUsTitle},
      {LocalizationKeys::RATE_US_DESCRIPTION, LocalizedStrings::RateUsDescription, Localized::RateUsDescription},
      {LocalizationKeys::RATE_SAD_TITLE, LocalizedStrings::RateSadTitle, Localized::RateSadTitle},
      {LocalizationKeys::RATE_SAD_DESCRIPTION, LocalizedStrings::RateSadDescription, Localized::RateSadDescription},
      {LocalizationKeys::OK_BUTTON, LocalizedStrings::OkButton, Localized::OkButton},
      {LocalizationKeys::POPUP_ADS_VIDEO_COMING_SOON, LocalizedStrings::PopupAdsVideoComingSoon, Localized::PopupAdsVideoComingSoon},
      {LocalizationKeys::POPUP_ADS_VIDEO_NOT_AVAILABLE, LocalizedStrings::PopupAdsVideoNotAvailable, Localized::PopupAdsVideoNotAvailable},
      {LocalizationKeys::POPUP_ADS_WATCH_FULL_VIDEO, LocalizedStrings::PopupAdsWatchFullVideo, Localized::PopupAdsWatchFullVideo},
      {LocalizationKeys::POPUP_CHECK_INTERNET_CONNECTION, LocalizedStrings::PopupCheckInternetConnection, Localized::PopupCheckInternetConnection},
      {LocalizationKeys::TERMS_TITLE, LocalizedStrings::TermsTitle, Localized::TermsTitle},
      {LocalizationKeys::TERMS_ACCEPT, LocalizedStrings::TermsAccept, Localized::TermsAccept},
      {LocalizationKeys::TERMS_DESCRIPTION, LocalizedStrings::TermsDescription, Localized::TermsDescription},
      {LocalizationKeys::LABEL_BONUS, LocalizedStrings::LabelBonus, Localized::LabelBonus},
      {LocalizationKeys::LABEL_HARD, LocalizedStrings::LabelHard, Localized::LabelHard},
      {LocalizationKeys::SKIP_BUTTON, LocalizedStrings::SkipButton, Localized::SkipButton},
      {LocalizationKeys::RATING_TITLE, LocalizedStrings::RatingTitle, Localized::RatingTitle},
      {LocalizationKeys::TIMER_DAYS_HOURS, LocalizedStrings::TimerDaysHours, Localized::TimerDaysHours},
      {LocalizationKeys::TIMER_HOURS_MINUTES, LocalizedStrings::TimerHoursMinutes, Localized::TimerHoursMinutes},
      {LocalizationKeys::TIMER_MINUTES_SECONDS, LocalizedStrings::TimerMinutesSeconds, Localized::TimerMinutesSeconds},
      {LocalizationKeys::TIMER_SECONDS, LocalizedStrings::TimerSeconds, Localized::TimerSeconds},
      {LocalizationKeys::LEAGUE_SAPPHIRE, LocalizedStrings::LeagueSapphire, Localized::LeagueSapphire},
      {LocalizationKeys::LEAGUE_AMETHYST, LocalizedStrings::LeagueAmethyst, Localized::LeagueAmethyst},
      {LocalizationKeys::LEAGUE_PURPLE, LocalizedStrings::LeaguePurple, Localized::LeaguePurple},
      {LocalizationKeys::LEAGUE_CORAL, LocalizedStrings::LeagueCoral, Localized::LeagueCoral},
      {LocalizationKeys::LEAGUE_JADE, LocalizedStrings::LeagueJade, Localized::LeagueJade},
      {LocalizationKeys::LEAGUE_DIAMOND, LocalizedStrings::LeagueDiamond, Localized::LeagueDiamond},
      {LocalizationKeys::RATING_ZONE_UP, LocalizedStrings::RatingZoneUp, Localized::RatingZoneUp},
      {LocalizationKeys::RATING_ZONE_DOWN, LocalizedStrings::RatingZoneDown, Localized::RatingZoneDown},
      {LocalizationKeys::RATING_PLAYER_UP_ZONE, LocalizedStrings::RatingPlayerUpZone, Localized::RatingPlayerUpZone},
      {LocalizationKeys::RATING_PLAYER_DOWN_ZONE, LocalizedStrings::RatingPlayerDownZone, Localized::RatingPlayerDownZone},
      {LocalizationKeys::TAP_TO_CONTINUE, LocalizedStrings::TapToContinue, Localized::TapToContinue},
      {LocalizationKeys::RATING_OVER_TITLE, LocalizedStrings::RatingOverTitle, Localized::RatingOverTitle},
      {LocalizationKeys::LEAGUE_END_BEST_PLAYERS, LocalizedStrings::LeagueEndBestPlayers, Localized::LeagueEndBestPlayers},
      {LocalizationKeys::LEAGUE_END_UNCHANGED, LocalizedStrings::LeagueEndUnchanged, Localized::LeagueEndUnchanged},
      {LocalizationKeys::EDIT_NAME_DESCRIPTION, LocalizedStrings::EditNameDescription, Localized::EditNameDescription},
      {LocalizationKeys::EDIT_NAME_SAVE_BUTTON, LocalizedStrings::EditNameSaveButton, Localized::EditNameSaveButton},
      {LocalizationKeys::EDIT_NAME_ERROR_LATIN_ONLY, LocalizedStrings::EditNameErrorLatinOnly, Localized::EditNameErrorLatinOnly},
      {LocalizationKeys::EDIT_NAME_ERROR_MIN_LENGTH, LocalizedStrings::EditNameErrorMinLength, Localized::EditNameErrorMinLength},
      {LocalizationKeys::EDIT_NAME_ERROR_MAX_LENGTH, LocalizedStrings::EditNameErrorMaxLength, Localized::EditNameErrorMaxLength},
      {LocalizationKeys::RATING_INFO_TEXT1, LocalizedStrings::RatingInfoText1, Localized::RatingInfoText1},
      {LocalizationKeys::RATING_INFO_TEXT2, LocalizedStrings::RatingInfoText2, Localized::RatingInfoText2},
      {LocalizationKeys::RATING_INFO_TEXT3, LocalizedStrings::RatingInfoText3, Localized::RatingInfoText3},
      {LocalizationKeys::RATING_INFO_TEXT4, LocalizedStrings::RatingInfoText4, Localized::RatingInfoText4},
      {LocalizationKeys::GET_REWARD, LocalizedStrings::GetReward, Localized::GetReward},
  };
  // A catalogue entry added without a row here makes the sizes differ and stops the test before
  // the loop.
  ASSERT_EQ(std::size(named), LocalizationEntryCount);
  // Two different values, so that a text with two items would show a swap: minutes and seconds
  // give "7m 8s", not "8m 7s".
  const Localized::Arguments arguments = {7, 8};
  for (const Named& entry : named) {
    SCOPED_TRACE(std::string(entry.key));
    const auto* catalogued = std::find_if(LocalizationCatalogue.begin(), LocalizationCatalogue.end(),
                                          [&](const LocalizationEntry& e) { return e.key == entry.key; });
    // Stops before the end iterator is dereferenced when a key has no catalogue row.
    ASSERT_NE(catalogued, LocalizationCatalogue.end());
    const auto index = static_cast<std::size_t>(catalogued - LocalizationCatalogue.begin());
    // Compares addresses, not contents: the named accessor must hand out the very object stored in
    // All(), or arguments set through one would not be seen through the other.
    EXPECT_EQ(entry.shared().get(), LocalizedStrings::All()[index].get());
    EXPECT_EQ(entry.shared()->EntryReference(), entry.key);
    // Ties the signature to the formatted flag. A formatted entry whose accessor takes no
    // arguments could never fill its items.
    EXPECT_EQ(std::holds_alternative<Formatted>(entry.text), catalogued->formatted);
    if (const auto* plain = std::get_if<Plain>(&entry.text)) {
      // The expected text comes straight from the settings by table and key, so an accessor wired
      // to a neighbouring entry gives a different string.
      EXPECT_EQ((*plain)(), settings.GetLocalizedString(catalogued->table, entry.key));
    } else {
      EXPECT_EQ(std::get<Formatted>(entry.text)(arguments),
                settings.GetLocalizedString(catalogued->table, entry.key, arguments));
    }
  }
}

TEST_F(LocalizationCatalogueTest, AccessorsFormatTheirArguments) {
  EXPECT_EQ(Localized::LevelNumber({12}), "Level 12");
  EXPECT_EQ(Localized::OkButton(), "OK");
  // Arguments fill items by position: 4 goes to {0} and 7 to {1}.
  EXPECT_EQ(Localized::TimerMinutesSeconds({4, 7}), "4m 7s");
  // A fresh reference each time: arguments never stick to the accessors.
  EXPECT_EQ(Localized::LevelNumber({}), "Level {0}");
  // Direct key lookups search the timer texts' table.
  EXPECT_EQ(LocalizationUtils::GetLocalized(LocalizationKeys::TIMER_MINUTES, {5}), "5m");
  // Comes from the default locale that SetUpLocalization sets, not from the locale selected at the
  // moment.
  EXPECT_EQ(LocalizationUtils::GetDefaultLanguageCode(), "en");
}

// Binds the same text twice, to OK and then to Skip, and checks that the second call takes over
// the first listener instead of adding another.
TEST_F(LocalizationCatalogueTest, LocalizingTwiceKeepsOneListenerAndReplacesTheReference) {
  scene.Attach(loop);
  FakeText& text = MakeText();
  engine::LocalizeStringEvent& first = LocalizationUtils::Localize(text, LocalizedStrings::OkButton());
  engine::LocalizeStringEvent& second = LocalizationUtils::Localize(text, LocalizedStrings::SkipButton());
  // Same address means the listener was reused; the next check makes sure no second one sits on
  // the node.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(text.GetNode().GetComponents<engine::LocalizeStringEvent>().size(), 1u);
  EXPECT_EQ(text.text, "Skip");
  EXPECT_EQ(text.sets, 2);  // one subscription: each bind pushed once

  LocalizedStrings::OkButton()->RefreshString();  // the old reference no longer reaches it
  // A leftover subscription to the OK reference would raise the count to 3 and put the old text
  // back.
  EXPECT_EQ(text.sets, 2);
}

// Follows two texts bound to one shared reference, plus a third on another reference, through an
// argument change and then a locale change.
TEST_F(LocalizationCatalogueTest, SharedArgumentsAndLocaleChangesUpdateEveryBoundText) {
  scene.Attach(loop);
  // Loading adds the locale without selecting it, which is why the texts bound below still come
  // out in English.
  ASSERT_TRUE(settings.LoadLocale(kTestLocale, "de-DE.json"));
  FakeText& promotion = MakeText();
  FakeText& banner = MakeText();
  engine::LocalizeStringEvent& listener =
      LocalizationUtils::Localize(promotion, LocalizedStrings::LeagueEndBestPlayers(), {12.5});
  // Passes no arguments, yet shows 12.5: the value set while binding promotion is held by the
  // shared reference, not by the listener.
  LocalizationUtils::Localize(banner, LocalizedStrings::LeagueEndBestPlayers());
  EXPECT_EQ(banner.text, "The top 12.5% of players move up to the next league");

  // Goes through promotion's listener but changes the shared reference, so banner must follow
  // without a call of its own.
  LocalizationUtils::SetArguments(listener, {20});
  EXPECT_EQ(promotion.text, "The top 20% of players move up to the next league");
  EXPECT_EQ(banner.text, promotion.text);

  FakeText& level = MakeText();
  LocalizationUtils::Localize(level, LocalizedStrings::LevelNumber(), {3});
  // No text is bound again after this; the listeners alone must bring the three texts up to date.
  settings.SetSelectedLocale("de-DE");
  // The region part is dropped, so "de-DE" is reported as "de".
  EXPECT_EQ(LocalizationUtils::GetCurrentLanguageCode(), "de");
  EXPECT_EQ(level.text, "Stufe 3");
  // The argument 20 survives the switch and is put into the German pattern, which places a space
  // before the percent sign.
  EXPECT_EQ(promotion.text, "Die besten 20 %");
  EXPECT_EQ(banner.text, "Die besten 20 %");
}

}  // namespace
}  // namespace BW::Core
