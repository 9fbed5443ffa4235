/*
 * Checks the page's text by adding it to a real panel and calling the lines' callbacks before and
 * after records are appended.
 */
#include "servicemenu/AnalyticsDebugPage.h"

#include <gtest/gtest.h>

#include "engine/debug/DebugOptions.h"
#include "sdk/analytics/EventLog.h"

namespace BW::ServiceMenu {
namespace {

TEST(AnalyticsDebugPage, ShowsTheNewestRecordsFirstWithTheirWarnings) {
  engine::DebugOptions panel;
  auto log = std::make_shared<sdk::analytics::EventLog>();
  AnalyticsDebugPage::Add(panel, log);
  const auto info = [&](const char* name) { return panel.Find(AnalyticsDebugPage::Category, name)->info(); };
  // The line is registered before there is a record for it, and reads as empty until then.
  EXPECT_EQ(info("#1"), "");
  log->Append({.backend = "analytics", .kind = "event", .name = "level_start"});
  log->Append({.backend = "analytics", .kind = "event", .name = "session_start", .warnings = {"reserved"}});
  // The same "#1" line now gives the later record, because the position is worked out at each
  // call.
  EXPECT_EQ(info("#1"), "    2       0  analytics   event          session_start  ! reserved");
  EXPECT_EQ(info("#2"), "    1       0  analytics   event          level_start");
  EXPECT_EQ(info("Log"), "in memory, 2 records this run");
  // One line per slot plus the "Log" line, 20 + 1 = 21, however few records exist.
  EXPECT_EQ(panel.EntriesIn(AnalyticsDebugPage::Category).size(), AnalyticsDebugPage::kShown + 1);
}

}  // namespace
}  // namespace BW::ServiceMenu
