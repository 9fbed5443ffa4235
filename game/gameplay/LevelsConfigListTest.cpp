/*
 * Checks manifest reading, path rules, the fallback by id and the saved debug choice against real
 * files in a temporary folder. The tests that read a manifest build a LevelsFolder, pass manifest
 * text inline and then compare the list, the error texts or the captured log. Many expectations
 * are exact messages, so rewording an error in the reader, the JSON layer or the lookup means
 * changing them here too. Log captures are opened just before the calls they observe, which keeps
 * other output out of the comparison.
 */
#include "gameplay/LevelsConfigList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/GameplayTestFixture.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Gameplay {
namespace {

namespace fs = std::filesystem;

// A levels folder in the build tree with two small level files.
struct LevelsFolder {
  // Must stay declared before root, because members are initialised in order and root takes its
  // value from dir.Path().
  engine::testing::TempDirectory dir{"levels-config-list"};
  fs::path root = dir.Path();
  // b.json is deliberately not JSON. Reading the list only stores a file's text, so this entry
  // still loads without a ReadError.
  LevelsFolder() {
    fs::create_directories(root / "set");
    Write("set/a.json", R"({"id":"a","start_position":{"x":1,"y":1},"field":[[0,0,0],[0,1,0],[0,0,0]]})");
    Write("set/b.json", "not json");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // reads it.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(root / file) << text; }
  bool AnyError(const LevelsConfigListReadResult& r, const std::string& part) const {
    for (const auto& e : r.errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
};

// Four entries cover the cases: a good one, one with too large an offset, one whose four levels
// are all bad, and an empty one that also repeats id 1.
TEST(LevelsConfigList, ReadsConfigurationsAndReportsEveryBadField) {
  LevelsFolder folder;
  // The offset complaint is looked for in the engine log and not in result.errors, so the sink has
  // to be in place before the manifest is read.
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const auto result = ReadLevelsConfigList(R"({"levelsConfigs":[
      {"id":1,"name":"Default","loopOffset":1,"levels":[{"file":"set/a.json"},{"file":"set/b.json","marker":1}]},
      {"id":8,"loopOffset":5,"levels":[{"file":"set/a.json","marker":2}]},
      {"id":9,"levels":[{"file":"../secret.json"},{"file":"/etc/passwd"},{"file":"set/missing.json"},{"file":"set/a.json","marker":7}]},
      {"id":1,"levels":[]}]})",
                                           folder.root, "levels_configs.json");
  // The asserts on Ok and on the sizes stop the test before the indexing below could run past the
  // end.
  ASSERT_TRUE(result.Ok());
  const auto& configs = result.list.LevelsConfigs();
  ASSERT_EQ(configs.size(), 3u);  // the empty one is left out

  const LevelOrderSettings& first = configs[0]->Settings();
  EXPECT_EQ(configs[0]->Id(), LevelsConfigId::Default);
  ASSERT_EQ(first.Levels().size(), 2u);
  EXPECT_EQ(first.LoopOffset(), 1);
  EXPECT_EQ(first.Levels()[0].Asset.Name, "set/a.json");
  EXPECT_NE(first.Levels()[0].Asset.Text.find("\"id\":\"a\""), std::string::npos);
  // Marker 1 in the manifest is LevelMarker::Hard.
  EXPECT_EQ(first.Levels()[1].Marker, LevelMarker::Hard);

  // An offset past the end is reported and read as 0.
  EXPECT_EQ(configs[1]->Settings().LoopOffset(), 0);
  // The range depends on the number of levels: this configuration has one, so only offset 0 fits,
  // while offset 1 is accepted above for a configuration with two.
  EXPECT_TRUE(sink->Contains("\"loopOffset\" 5 is outside 0..0", engine::LogLevel::Error));

  // Paths that leave the folder are refused; those entries, an unreadable file and a bad marker
  // stay as placeholders.
  ASSERT_EQ(configs[2]->Settings().Levels().size(), 4u);
  // Each of the four entries fails in its own way, and the checks after this one look for the
  // matching messages.
  for (const auto& level : configs[2]->Settings().Levels()) EXPECT_FALSE(level.Asset.ReadError.empty());
  EXPECT_TRUE(folder.AnyError(result, "\"../secret.json\" is not a plain relative path"));
  EXPECT_TRUE(folder.AnyError(result, "\"/etc/passwd\" is not a plain relative path"));
  EXPECT_TRUE(folder.AnyError(result, "\"set/missing.json\" cannot be read"));
  EXPECT_TRUE(folder.AnyError(result, "is 7, not 0, 1 or 2"));
  EXPECT_TRUE(folder.AnyError(result, "1 is used by an earlier configuration"));
  EXPECT_TRUE(folder.AnyError(result, "holds no level"));
  // rfind with position 0 can only match at the very start, so this demands that each error begins
  // with the manifest's name.
  for (const auto& e : result.errors) EXPECT_EQ(e.rfind("levels_configs.json", 0), 0u) << e;
}

// Progress counts levels by index: a bad entry must not move the levels after it.
TEST(LevelsConfigList, BadEntriesKeepTheIndicesOfTheLevelsAfterThem) {
  LevelsFolder folder;
  // The first four entries take different failure paths, in the order of the reasons below:
  // marker, path, missing file, folder. The first names a readable file, yet its marker is checked
  // earlier and the file is not opened.
  const auto result = ReadLevelsConfigList(R"({"levelsConfigs":[{"id":1,"levels":[
      {"file":"set/a.json","marker":3},{"file":"../a.json"},{"file":"set/missing.json"},{"file":"set"},
      {"file":"set/a.json","marker":1}]}]})",
                                           folder.root);
  ASSERT_TRUE(result.Ok());
  const auto& levels = result.list.LevelsConfigs()[0]->Settings().Levels();
  ASSERT_EQ(levels.size(), 5u);
  const std::string reasons[] = {"Level \"set/a.json\": its \"marker\" 3 is not 0, 1 or 2",
                                 "Level \"../a.json\": not a plain relative path",
                                 "Level \"set/missing.json\": the file cannot be read",
                                 "Level \"set\": is a folder, not a file"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(levels[i].Asset.ReadError, reasons[i]);
  // The good entry was written fifth and must still be at index 4, with its marker and text
  // intact.
  EXPECT_TRUE(levels[4].Asset.ReadError.empty());
  EXPECT_EQ(levels[4].Marker, LevelMarker::Hard);
  EXPECT_NE(levels[4].Asset.Text.find("\"id\":\"a\""), std::string::npos);
}

TEST(LevelsConfigList, LevelPathsStayInsideTheLevelsFolder) {
  for (const char* path : {"default/level_0001.json", "a.json"}) EXPECT_TRUE(IsPlainRelativePath(path)) << path;
  // The refused paths break different rules: empty text, a leading slash, ".." at the start and in
  // the middle, a "." part, a backslash, a colon, and an empty part between two slashes.
  for (const char* path : {"", "/etc/passwd", "../x.json", "a/../../x", "./a.json", "a\\b.json", "c:x", "a//b"}) {
    EXPECT_FALSE(IsPlainRelativePath(path)) << path;
  }
}

TEST(LevelsConfigList, BrokenManifestGivesNoListAndAMessage) {
  LevelsFolder folder;
  // This text is 61 characters long, so the NUL byte appended to it in a case below sits at column
  // 62, the number its message names. Changing the text moves that column.
  const std::string good = R"({"levelsConfigs":[{"id":1,"levels":[{"file":"set/a.json"}]}]})";
  struct Case {
    std::string text;
    std::string firstError;
  };
  // The case with a NUL byte gives std::string an explicit length of 2, since a plain C string
  // would end at the NUL and lose the bracket after it.
  const std::vector<Case> cases = {
      {"{", "levels_configs.json: the text ends too early (cut off?), not valid JSON: parse error at line 1, column 2: "
            "syntax error while parsing object key - unexpected end of input; expected string literal"},
      {"", "levels_configs.json: the text is empty"},
      {good + std::string("\0]", 2), "levels_configs.json: not valid JSON: parse error at line 1, column 62: a NUL byte"},
      {R"({"levelsConfigs":5})", "levels_configs.json: field 'levelsConfigs' must be an array, got number 5"},
      {R"({"levelsConfigs":[]})", "levels_configs.json: no playable levels configuration"},
  };
  for (const Case& c : cases) {
    const auto result = ReadLevelsConfigList(c.text, folder.root, "levels_configs.json");
    EXPECT_FALSE(result.Ok()) << c.text;
    ASSERT_FALSE(result.errors.empty()) << c.text;
    // Only the first error is compared because others may follow: with "levelsConfigs" set to 5,
    // the type error comes first and the message about no playable configuration is added after
    // it.
    EXPECT_EQ(result.errors.front(), c.firstError);
  }
}

TEST(LevelsConfigList, UnknownIdFallsBackToTheFirstEntry) {
  LevelsFolder folder;
  const auto result = ReadLevelsConfigList(
      R"({"levelsConfigs":[{"id":1,"levels":[{"file":"set/a.json"}]},{"id":8,"levels":[{"file":"set/a.json"}]}]})",
      folder.root);
  // Opened after the manifest is read, so that only the two lookups can add lines.
  Testing::ScopedDevLogCapture log;
  // Id 8 is second in the list and is found without a log line. Id 4 is absent, so the lookup
  // below returns the first entry, id 1, and logs the swap.
  EXPECT_EQ(result.list.GetOrderSettings(LevelsConfigId::MechanicsMix)->Id(), LevelsConfigId::MechanicsMix);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(result.list.GetOrderSettings(LevelsConfigId::Harder10)->Id(), LevelsConfigId::Default);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Level|LevelsConfig with id 4 (Harder10) not found. Use 1 (Default) instead"}));
}

// 42 has no enumerator, so ToString gives the number itself and the message shows "42 (42)".
TEST(LevelsConfigList, FallbackToAConfigurationWithoutANameGivesItsNumber) {
  LevelsFolder folder;
  const auto result = ReadLevelsConfigList(R"({"levelsConfigs":[{"id":42,"levels":[{"file":"set/a.json"}]}]})", folder.root);
  Testing::ScopedDevLogCapture log;
  EXPECT_EQ(result.list.GetOrderSettings(LevelsConfigId::Default)->Id(), static_cast<LevelsConfigId>(42));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Level|LevelsConfig with id 1 (Default) not found. Use 42 (42) instead"}));
}

TEST(LevelsConfigList, ASavedDebugChoiceOfADefinedIdOtherThanZeroWinsOverTheRemoteOne) {
  LevelsFolder folder;
  // All ids expected below, 3 and 5, are in this list. A fallback would add a second log line and
  // return id 1.
  const auto result = ReadLevelsConfigList(R"({"levelsConfigs":[{"id":1,"levels":[{"file":"set/a.json"}]},
      {"id":3,"levels":[{"file":"set/a.json"}]},{"id":5,"levels":[{"file":"set/a.json"}]}]})",
                                           folder.root);
  struct Case {
    std::optional<int> debug;  // none: the key is not saved
    LevelsConfigId chosen;
    const char* line;
  };
  // The remote id is 3 throughout. No saved key, a saved 0 and the undefined 99 leave it in force;
  // only 5 replaces it.
  for (const Case c : {Case{std::nullopt, LevelsConfigId::Harder30, "Level|Load levels config: 3 (Harder30)"},
                       Case{0, LevelsConfigId::Harder30, "Level|Load levels config: 3 (Harder30)"},
                       Case{99, LevelsConfigId::Harder30, "Level|Load levels config: 3 (Harder30)"},
                       Case{5, LevelsConfigId::FixedAndNew, "Level|Load levels config: 5 (FixedAndNew)"}}) {
    // -1 appears in the trace when the case saves no debug value.
    SCOPED_TRACE(c.debug.value_or(-1));
    // A new store for each case keeps one case's saved choice from reaching the next, which
    // matters most for the case without a key.
    auto saves = std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
    if (c.debug) saves->Save(Core::SaveKeys::LEVEL_CONFIG_DEBUG, *c.debug);
    Testing::ScopedDevLogCapture log;
    EXPECT_EQ(ChooseLevelsConfig(result.list, LevelsConfigId::Harder30, *saves)->Id(), c.chosen);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line}));
  }
}

}  // namespace
}  // namespace BW::Gameplay
