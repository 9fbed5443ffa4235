/*
 * Checks the player's settings through the real save service over an in-memory store, from the
 * choice of platform defaults to stored values and the current locale. Make builds a fresh
 * PlayerPreferences over the fixture's shared store, so calling it twice in one test plays a
 * restart. Tests of bad input capture the log and check both the message and the value that stands
 * in.
 */
#include "core/PlayerPreferences.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/PrefsSaveService.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Core {
namespace {

// The two Desktop records differ in sound and theme, which shows which one was picked. Some fields
// are left out on purpose, so that the shipped defaults have to fill them.
const char* kAsset = R"({
  "defaultPreferences": {"IsSoundEnabled": true, "IsVibroEnabled": true, "IsMusicEnabled": true, "SelectedTheme": "day"},
  "preferencePerPlatforms": [
    {"Platform": "Desktop", "IsSoundEnabled": false, "IsMusicEnabled": false, "SelectedTheme": "night"},
    {"Platform": "Desktop", "IsSoundEnabled": true, "SelectedTheme": "second"},
    {"Platform": "Android", "IsVibroEnabled": false}
  ]})";

class PlayerPreferencesTest : public ::testing::Test {
 protected:
  PlayerPreferences Make(const std::string& platform) {
    return PlayerPreferences(save, DefaultPlayerPreferences::FromJson(nlohmann::json::parse(kAsset), "test", platform),
                             localization);
  }
  // Must be declared before save, whose initialiser uses it. The test framework makes a new
  // fixture for each test, so the store starts empty.
  std::shared_ptr<engine::MemoryPreferences> store = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<PrefsSaveService> save = std::make_shared<PrefsSaveService>(store);
  // The fixture's own instance rather than the shared one, so a locale chosen in one test does not
  // reach another.
  engine::LocalizationSettings localization;
};

TEST_F(PlayerPreferencesTest, FirstLaunchReadsTheFirstRecordOfThePlatform) {
  const PlayerPreferences desktop = Make("Desktop");
  EXPECT_FALSE(desktop.IsSoundEnabled());
  EXPECT_FALSE(desktop.IsMusicEnabled());
  EXPECT_TRUE(desktop.IsVibroEnabled());  // not in the record: the shipped default
  EXPECT_EQ(desktop.SelectedTheme(), "night");

  // No record names WebGL, so the values come from defaultPreferences.
  const PlayerPreferences other = Make("WebGL");
  EXPECT_TRUE(other.IsSoundEnabled());
  EXPECT_EQ(other.SelectedTheme(), "day");
  EXPECT_EQ(store->Count(), 0u);  // reading defaults writes nothing
}

TEST_F(PlayerPreferencesTest, AStoredChoiceOutlivesTheDefaultsAndARestart) {
  {
    PlayerPreferences first = Make("Android");
    EXPECT_TRUE(first.IsSoundEnabled());
    first.SetSoundEnabled(false);
    first.SetSelectedTheme("forest");
    first.SetLargeFontEnabled(true);
    first.SetPendingPushesJson("[]");
  }
  // Plays the restart: the first object is gone and only the store carries its values over.
  const PlayerPreferences next = Make("Android");
  EXPECT_FALSE(next.IsSoundEnabled());
  // Never set above, so the Android default from the asset still shows.
  EXPECT_FALSE(next.IsVibroEnabled());
  EXPECT_EQ(next.SelectedTheme(), "forest");
  EXPECT_TRUE(next.IsLargeFontEnabled());
  EXPECT_EQ(next.PendingPushesJson(), "[]");
  // Reads past the service to pin the key's name and the integer form of a bool; -1 would mean the
  // key is missing.
  EXPECT_EQ(store->GetInt("sound_enabled_key", -1), 0);
}

TEST_F(PlayerPreferencesTest, BadAssetFieldIsReportedAndKeepsTheShippedDefault) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  // The text "yes" stands where a bool is needed. Platform "X" has no record, so the check below
  // reads the fall-back that held the bad field.
  const auto defaults = DefaultPlayerPreferences::FromJson(
      nlohmann::json::parse(R"({"defaultPreferences": {"IsSoundEnabled": "yes"}})"), "player_preferences.json", "X");
  EXPECT_TRUE(defaults.GetDefaultsForCurrentPlatform().IsSoundEnabled);
  EXPECT_TRUE(log->Contains("player_preferences.json: field 'defaultPreferences.IsSoundEnabled'", engine::LogLevel::Error));
}

TEST_F(PlayerPreferencesTest, DefaultsFileIsReadOrReportedAndReplaced) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  const std::filesystem::path shipped = std::filesystem::path(BW_ASSETS_DIR) / "settings" / "player_preferences.json";
  const DefaultPlayerPreferences defaults = DefaultPlayerPreferences::Load(shipped, "Desktop");
  const PlayerPreferencePerPlatform& desktop = defaults.GetDefaultsForCurrentPlatform();
  EXPECT_EQ(desktop.Platform, "Desktop");
  EXPECT_TRUE(desktop.IsSoundEnabled);
  // The packed file has to load without a single log message.
  EXPECT_TRUE(log->Entries().empty());

  const engine::testing::TempDirectory dir{"player-preferences"};
  const std::filesystem::path bad = dir / "player_preferences_bad.json";
  // The first text breaks off and does not parse; the second is valid JSON but not an object. Both
  // must be reported with the file's path and leave music on.
  for (const char* text : {"{\"defaultPreferences\": ", "[1, 2]"}) {
    SCOPED_TRACE(text);
    log->Clear();
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(bad, std::ios::trunc) << text;
    const auto defaults = DefaultPlayerPreferences::Load(bad, "Desktop");
    EXPECT_TRUE(defaults.GetDefaultsForCurrentPlatform().IsMusicEnabled);
    EXPECT_TRUE(log->Contains(bad.string(), engine::LogLevel::Error));
  }
  log->Clear();
  const auto missing = DefaultPlayerPreferences::Load(bad, "Desktop");
  EXPECT_TRUE(missing.GetDefaultsForCurrentPlatform().IsVibroEnabled);
  EXPECT_TRUE(log->Contains(bad.string(), engine::LogLevel::Error));
}

TEST_F(PlayerPreferencesTest, CultureFollowsTheSelectedLocale) {
  ASSERT_TRUE(localization.LoadLocale(R"({"code": "en", "tables": {}})", "en"));
  ASSERT_TRUE(localization.LoadLocale(R"({"code": "fr", "tables": {}})", "fr"));
  // Made before the locale changes, so the last check proves that CultureInfo asks the
  // localization each time and keeps no copy.
  const PlayerPreferences preferences = Make("Desktop");
  EXPECT_EQ(preferences.CultureInfo(), "en");
  localization.SetSelectedLocale("fr");
  EXPECT_EQ(preferences.CultureInfo(), "fr");
}

}  // namespace
}  // namespace BW::Core
