#include <string>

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

struct FakeText final : engine::Component {
  std::string text;
  int sets = 0;
  void SetText(const std::string& value) {
    text = value;
    ++sets;
  }
};

constexpr const char* kTestLocale = R"json({"code": "de-DE", "tables": {
  "general": [{"id": 1, "key": "level_number", "text": "Stufe {0}"}],
  "rating": [{"id": 61, "key": "league_end.best_players", "text": "Die besten {0} %"}]}})json";

class LocalizationCatalogueTest : public ::testing::Test {
 protected:
  LocalizationCatalogueTest() {
    settings.Clear();
    EXPECT_TRUE(SetUpLocalization(settings, std::string(BW_ASSETS_DIR) + "/localization"));
  }
  ~LocalizationCatalogueTest() override {
    for (const auto& reference : LocalizedStrings::All()) reference->SetArguments({});
    settings.Clear();
  }
  FakeText& MakeText() { return scene.CreateNode("Text").AddComponent<FakeText>(); }

  engine::LocalizationSettings& settings = engine::LocalizationSettings::Shared();
  engine::FrameLoop loop;
  engine::Scene scene;
};

TEST_F(LocalizationCatalogueTest, EveryEntryResolvesInItsOwnTable) {
  for (std::size_t i = 0; i < LocalizationEntryCount; ++i) {
    const LocalizationEntry& entry = LocalizationCatalogue[i];
    SCOPED_TRACE(std::string(entry.member) + " " + std::string(entry.key));
    const std::string_view other =
        entry.table == LocalizationTables::GENERAL ? LocalizationTables::RATING : LocalizationTables::GENERAL;
    EXPECT_EQ(entry.table, i < 43 ? LocalizationTables::GENERAL : LocalizationTables::RATING);

    const std::optional<std::string> text = settings.FindEntry(entry.table, entry.key);
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->empty());
    EXPECT_FALSE(settings.FindEntry(other, entry.key).has_value());
    EXPECT_EQ(settings.EntryId(entry.table, entry.key), static_cast<std::int64_t>(i + 1));
    // A formatted text shows its first argument; a plain one has no item left unfilled.
    EXPECT_EQ(text->find("{0}") != std::string::npos, entry.formatted);

    const auto& shared = LocalizedStrings::All()[i];
    EXPECT_EQ(shared->TableReference(), entry.table);
    EXPECT_EQ(shared->EntryReference(), entry.key);
    if (!entry.formatted) {
      EXPECT_EQ(Localized::Get(i), *text);
    }
  }
}

TEST_F(LocalizationCatalogueTest, AccessorsFormatTheirArguments) {
  EXPECT_EQ(Localized::LevelNumber({12}), "Level 12");
  EXPECT_EQ(Localized::OkButton(), "OK");
  EXPECT_EQ(Localized::TimerMinutesSeconds({4, 7}), "4m 7s");
  // A fresh reference each time: arguments never stick to the accessors.
  EXPECT_EQ(Localized::LevelNumber({}), "Level {0}");
  // Direct key lookups search the timer texts' table.
  EXPECT_EQ(LocalizationUtils::GetLocalized(LocalizationKeys::TIMER_MINUTES, {5}), "5m");
  EXPECT_EQ(LocalizationUtils::GetDefaultLanguageCode(), "en");
}

TEST_F(LocalizationCatalogueTest, LocalizingTwiceKeepsOneListenerAndReplacesTheReference) {
  scene.Attach(loop);
  FakeText& text = MakeText();
  engine::LocalizeStringEvent& first = LocalizationUtils::Localize(text, LocalizedStrings::OkButton());
  engine::LocalizeStringEvent& second = LocalizationUtils::Localize(text, LocalizedStrings::SkipButton());
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(text.GetNode().GetComponents<engine::LocalizeStringEvent>().size(), 1u);
  EXPECT_EQ(text.text, "Skip");
  EXPECT_EQ(text.sets, 2);  // one subscription: each bind pushed once

  LocalizedStrings::OkButton()->RefreshString();  // the old reference no longer reaches it
  EXPECT_EQ(text.sets, 2);
}

TEST_F(LocalizationCatalogueTest, SharedArgumentsAndLocaleChangesUpdateEveryBoundText) {
  scene.Attach(loop);
  ASSERT_TRUE(settings.LoadLocale(kTestLocale, "de-DE.json"));
  FakeText& promotion = MakeText();
  FakeText& banner = MakeText();
  engine::LocalizeStringEvent& listener =
      LocalizationUtils::Localize(promotion, LocalizedStrings::LeagueEndBestPlayers(), {12.5});
  LocalizationUtils::Localize(banner, LocalizedStrings::LeagueEndBestPlayers());
  EXPECT_EQ(banner.text, "The top 12.5% of players move up to the next league");

  LocalizationUtils::SetArguments(listener, {20});
  EXPECT_EQ(promotion.text, "The top 20% of players move up to the next league");
  EXPECT_EQ(banner.text, promotion.text);

  FakeText& level = MakeText();
  LocalizationUtils::Localize(level, LocalizedStrings::LevelNumber(), {3});
  settings.SetSelectedLocale("de-DE");
  EXPECT_EQ(LocalizationUtils::GetCurrentLanguageCode(), "de");
  EXPECT_EQ(level.text, "Stufe 3");
  EXPECT_EQ(promotion.text, "Die besten 20 %");
  EXPECT_EQ(banner.text, "Die besten 20 %");
}

}  // namespace
}  // namespace BW::Core
