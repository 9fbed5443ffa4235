/*
 * Tests loading of the analytics settings from both sides: the shipped file must agree with the
 * values in the code, and a damaged file must produce one named problem and leave the built-in
 * values in force.
 */
#include "analytics/AnalyticsSettings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/testing/TempDirectory.h"

namespace BW::Analytics {
namespace {

// Guards against changing the file or BuiltIn without the other. The milestone tables are compared
// by size only, not row by row.
TEST(AnalyticsSettings, TheShippedFileIsTheBuiltInConfiguration) {
  std::vector<std::string> problems;
  const AnalyticsSettings shipped =
      AnalyticsSettings::Load(std::filesystem::path(BW_ASSETS_DIR) / "settings" / "analytics.json", &problems);
  EXPECT_TRUE(problems.empty());
  const AnalyticsSettings builtIn = AnalyticsSettings::BuiltIn();
  EXPECT_EQ(shipped.data.eventSessionStart.ToString(), builtIn.data.eventSessionStart.ToString());
  EXPECT_EQ(shipped.data.eventMonetizationAdNotShown.ToString(), builtIn.data.eventMonetizationAdNotShown.ToString());
  EXPECT_EQ(shipped.data.levelReachedData.size(), builtIn.data.levelReachedData.size());
  EXPECT_EQ(shipped.data.bannerMonetizationTrackers, builtIn.data.bannerMonetizationTrackers);
  EXPECT_EQ(shipped.adjust.adjustAppToken, builtIn.adjust.adjustAppToken);
}

TEST(AnalyticsSettings, ABrokenMemberIsNamedAndKeepsItsBuiltInValue) {
  engine::testing::TempDirectory dir;
  // The rows cover a wrong type, a missing list member, a fraction where flags belong, and text
  // that is not complete JSON.
  struct Case {
    std::string text;
    std::string problem;
  } cases[] = {
      {R"({"events": {"eventHintUse": {"target": "one", "name": "x"}}})", "analytics.json: events.eventHintUse: "},
      {R"({"levelReached": [{"target": 1, "levelIndex": 5}, {"target": 1}]})", "analytics.json: levelReached[1]: "},
      {R"({"bannerMonetizationTrackers": 1.5})", "analytics.json: bannerMonetizationTrackers: "},
      {R"({"events": [)", "analytics.json: "},
  };
  for (const Case& c : cases) {
    // Each row overwrites the same file; the temporary stream closes at the end of the statement,
    // so the text is on disk before Load reads it.
    std::ofstream(dir / "analytics.json") << c.text;
    std::vector<std::string> problems;
    const AnalyticsSettings s = AnalyticsSettings::Load(dir / "analytics.json", &problems);
    // Must be an ASSERT, because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 1u) << c.text;
    // Compares only the beginning, since the rest is the reader's own error text.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    EXPECT_EQ(s.data.eventHintUse.EventName(), "hint_use");
    // The second row has one valid entry, yet the count stays five because a partly readable list
    // is dropped.
    EXPECT_EQ(s.data.levelReachedData.size(), 5u);
  }
}

}  // namespace
}  // namespace BW::Analytics
