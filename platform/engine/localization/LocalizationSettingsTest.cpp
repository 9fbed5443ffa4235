/*
 * Checks loading, fallback, id rules and error messages on small in-memory locales, then the
 * shipped folder, and last the whole path from a locale change to a bound text. The fixture
 * captures the log before it loads anything, so tests can match the messages that loading and
 * selecting produce. Each test gets its own settings object and leaves the shared instance alone.
 */
#include "engine/localization/LocalizationSettings.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr const char* kEnglish = R"({"code": "en", "name": "English", "tables": {
  "general": [{"id": 1, "key": "level_number", "text": "Level {0}"},
              {"id": 2, "key": "ok_button", "text": "OK"}],
  "rating": [{"id": 44, "key": "rating.title", "text": "League"}]}})";
// Has no name, no ok_button and no rating table, which gives the fallback tests something to miss.
// The json delimiter is needed because the text contains )" after "de", which would end a plain
// raw string.
constexpr const char* kGerman = R"json({"code": "de", "tables": {
  "general": [{"id": 1, "key": "level_number", "text": "Level {0} (de)"}]}})json";

struct LocalizationFixture : ::testing::Test {
  // Must stay above scopedLog, which is built from it; members are initialised in the order they
  // are declared.
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scopedLog{log};
  LocalizationSettings settings;
  LocalizationFixture() {
    EXPECT_TRUE(settings.LoadLocale(kEnglish, "en.json"));
    EXPECT_TRUE(settings.LoadLocale(kGerman, "de.json"));
    // Loading English first has already made it the default; this call keeps that true whatever
    // the order of the loads.
    settings.SetDefaultLocale("en");
  }
};

TEST_F(LocalizationFixture, SelectedLocaleFallsBackToTheDefaultThenToTheKey) {
  EXPECT_EQ(settings.SelectedLocale(), "en");
  ASSERT_TRUE(settings.SetSelectedLocale("de"));
  EXPECT_EQ(settings.GetLocalizedString("general", "level_number", std::vector<FormatArgument>{3}), "Level 3 (de)");
  // The German table lacks ok_button, so the text comes from the default locale.
  EXPECT_EQ(settings.GetLocalizedString("general", "ok_button"), "OK");
  EXPECT_EQ(settings.GetLocalizedString("general", "no.such.key"), "no.such.key");
  EXPECT_EQ(settings.GetLocalizedString("rating", "level_number"), "level_number");  // tables are separate
  EXPECT_EQ(settings.LocaleName("en"), "English");
  EXPECT_EQ(settings.LocaleName("de"), "de");
}

TEST_F(LocalizationFixture, SelectingAnUnknownLocaleIsReportedAndIgnored) {
  int changes = 0;
  ScopedConnection c = settings.SelectedLocaleChanged.Connect([&](const std::string&) { ++changes; });
  EXPECT_FALSE(settings.SetSelectedLocale("xx"));
  EXPECT_TRUE(log->Contains("'xx'", LogLevel::Error));
  EXPECT_EQ(settings.SelectedLocale(), "en");
  // English is already in effect as the default, so selecting it by name stores the code but
  // raises nothing.
  settings.SetSelectedLocale("en");
  EXPECT_EQ(changes, 0);
  settings.SetSelectedLocale("de");
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationFixture, EntryIdsAreStableAcrossLocales) {
  EXPECT_EQ(settings.EntryId("general", "level_number"), 1);
  EXPECT_EQ(settings.KeyOfId("rating", 44), "rating.title");
  EXPECT_FALSE(settings.EntryId("rating", "level_number"));

  // One bad entry makes the result false without losing the others: the first gives a known key a
  // new id, the second takes an id in use, and the third is kept.
  EXPECT_FALSE(settings.LoadLocale(R"({"code": "fr", "tables": {"general": [
      {"id": 7, "key": "level_number", "text": "Niveau {0}"},
      {"id": 2, "key": "other", "text": "x"},
      {"id": 3, "key": "kept", "text": "Gardé"}]}})", "fr.json"));
  EXPECT_TRUE(log->Contains("fr.json: field 'tables.general[0].id' 7 differs from id 1", LogLevel::Error));
  EXPECT_TRUE(log->Contains("fr.json: field 'tables.general[1].id' 2 already belongs to key 'ok_button'"));
  settings.SetSelectedLocale("fr");
  // The rejected French entry left no text behind, so the English "Level {0}" is used and not
  // "Niveau {0}".
  EXPECT_EQ(settings.GetLocalizedString("general", "level_number", std::vector<FormatArgument>{1}), "Level 1");
  EXPECT_EQ(settings.GetLocalizedString("general", "kept"), "Gardé");
}

TEST_F(LocalizationFixture, BadFilesAndEntriesNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each case fails at a later stage than the one before: parsing, code, tables, the type of id, a
  // missing text, a repeated key. The fifth is skipped before its id is recorded. In the last, id
  // 90 is stored for "a" and the second "a" meets the duplicate check before its id 91 is
  // compared.
  const Case cases[] = {
      {"{not json", "bad.json: not valid JSON"},
      {R"({"tables": {}})", "bad.json: field 'code'"},
      {R"({"code": "xx", "tables": []})", "bad.json: field 'tables'"},
      {R"({"code": "xx", "tables": {"general": [{"id": "one", "key": "a", "text": "A"}]}})",
       "bad.json: field 'tables.general[0].id'"},
      {R"({"code": "xx", "tables": {"general": [{"id": 90, "key": "a"}]}})", "bad.json: field 'tables.general[0].text'"},
      {R"({"code": "xx", "tables": {"general": [{"id": 90, "key": "a", "text": "A"},
                                                {"id": 91, "key": "a", "text": "B"}]}})",
       "'a' appears twice"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by an earlier case could satisfy the check.
    log->Clear();
    EXPECT_FALSE(settings.LoadLocale(c.json, "bad.json")) << c.json;
    EXPECT_TRUE(log->Contains(c.message, LogLevel::Error)) << c.json;
  }
  EXPECT_EQ(settings.GetLocalizedString("general", "ok_button"), "OK");
}

TEST_F(LocalizationFixture, LoadsTheShippedFolder) {
  LocalizationSettings shipped;
  EXPECT_TRUE(shipped.LoadDirectory(std::string(BW_ASSETS_DIR) + "/localization"));
  EXPECT_TRUE(shipped.HasLocale("en"));
  // The streamed part runs only when the check fails, so Entries()[0] is not read from an empty
  // list.
  EXPECT_TRUE(log->Entries().empty()) << log->Entries()[0].message;
}

struct BoundText {
  std::string text;
  int updates = 0;
};

TEST_F(LocalizationFixture, BoundTextsFollowLocaleAndSharedArguments) {
  FrameLoop loop;
  Scene scene;
  scene.Attach(loop);
  auto shared = std::make_shared<LocalizedString>("general", "level_number", settings);
  BoundText a, b;
  auto bind = [&](BoundText& target) -> LocalizeStringEvent& {
    auto& listener = scene.CreateNode("Text").AddComponent<LocalizeStringEvent>();
    // Connected before SetStringReference, because that call already pushes the first text.
    static_cast<void>(listener.OnUpdateString.Connect([&target](const std::string& text) {
      target.text = text;
      ++target.updates;
    }));
    listener.SetStringReference(shared);
    return listener;
  };
  bind(a);
  LocalizeStringEvent& second = bind(b);
  // No arguments are set yet, so the placeholder stays in the text.
  EXPECT_EQ(a.text, "Level {0}");

  shared->SetArguments({12});
  EXPECT_EQ(a.text, "Level 12");
  EXPECT_EQ(b.text, "Level 12");

  // The change travels from the settings to the shared LocalizedString, which formats the German
  // text with the 12 it still holds and raises StringChanged for both listeners.
  settings.SetSelectedLocale("de");
  EXPECT_EQ(a.text, "Level 12 (de)");
  EXPECT_EQ(b.text, "Level 12 (de)");

  // A disabled listener stops following and catches up when enabled again.
  second.SetEnabled(false);
  const int updatesWhileOff = b.updates;
  settings.SetSelectedLocale("en");
  EXPECT_EQ(b.updates, updatesWhileOff);
  // Enabling connects again and pushes the current text, which covers the switch to English missed
  // while off.
  second.SetEnabled(true);
  EXPECT_EQ(b.text, "Level 12");
}

}  // namespace
}  // namespace engine
