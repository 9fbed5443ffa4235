/*
 * Exercises the log on real files in temporary directories, and the limits and text formats on
 * records in memory. The file tests write through one EventLog, let it close, and compare what
 * ReadEventLog gives back. Expected messages and tables are mostly compared as whole strings, so a
 * change of wording, column width or key order has to be made here too.
 */
#include "sdk/analytics/EventLog.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "engine/testing/TempDirectory.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/analytics/CollectionLimits.h"
#include "sdk/analytics/EventLogText.h"

namespace sdk::analytics {
namespace {

TEST(EventLog, RecordsSurviveAReopenInOrderWithTheirTypesAndSessions) {
  engine::testing::TempDirectory dir;
  const auto file = EventLogPath(dir.Path());
  {
    // The log and the SDK share this block, so the file is closed at its end and the reopened log
    // must take its numbering from the stored rows.
    auto log = std::make_shared<EventLog>(file);
    log->SetSession(3);
    AnalyticsSdk sdk(log);
    // One parameter of each value type, to show that text, integer and floating-point values come
    // back under their own type.
    sdk.LogEvent("level_start", {{"level_id", std::string("a")}, {"moves", std::int64_t{2}}, {"coeff", 2.5}});
    sdk.SetUserProperty("coins", "100");
  }
  EventLog reopened(file);
  reopened.SetSession(4);
  // The deleter does nothing because reopened lives on the stack; an ordinary shared_ptr would
  // delete it.
  CrashlyticsSdk(std::shared_ptr<EventLog>(&reopened, [](EventLog*) {})).SetCustomKey("lastInput", "Canvas/Button");

  // Reads while reopened still holds its connection, so the row must be visible to a second
  // reader.
  const std::vector<EventRecord> all = ReadEventLog(file);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].seq, 1);
  EXPECT_EQ(all[0].session, 3);
  EXPECT_EQ(all[0].params, (std::vector<RecordedValue>{{"level_id", ValueType::Text, "a"},
                                                       {"moves", ValueType::Long, "2"},
                                                       {"coeff", ValueType::Double, "2.5"}}));
  EXPECT_EQ(all[1].kind, "user_property");
  // The first run used 1 and 2, so the reopened log starts at 2 + 1.
  EXPECT_EQ(all[2].seq, 3);
  EXPECT_EQ(all[2].session, 4);
  EXPECT_EQ(all[2].backend, "crashlytics");
  // Records() covers the current run: the two older records are in the file but not here.
  EXPECT_EQ(reopened.Records().size(), 1u);
}

TEST(EventLog, ABrokenRecordOrFileIsReportedAndTheRestRead) {
  engine::testing::TempDirectory dir;
  const auto file = EventLogPath(dir.Path());
  {
    EventLog log(file);
    log.Append({.backend = "analytics", .kind = "event", .name = "one"});
    log.Append({.backend = "analytics", .kind = "event", .name = "two"});
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  // The damage is done in plain SQL, as Append writes well-formed JSON. Only the params of row 1
  // change, so the rest of that row must still read.
  sqlite3_exec(db, "UPDATE events SET params = '{oops' WHERE seq = 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  const std::vector<EventRecord> all = ReadEventLog(file);
  ASSERT_EQ(all.size(), 2u);
  // The exact match also shows that the stored empty warnings list adds nothing after this
  // message.
  EXPECT_EQ(all[0].warnings, std::vector<std::string>{"record 1: its parameters could not be read"});
  EXPECT_EQ(all[1].name, "two");

  std::string error;
  EXPECT_TRUE(ReadEventLog(dir / "none.sqlite", &error).empty());
  EXPECT_NE(error.find("no event log"), std::string::npos);

  // A folder that cannot hold the log: the records stay in memory and the reason is given.
  std::filesystem::create_directories(dir / "taken" / "analytics_events.sqlite");
  // A directory already sits at the log's own path, so the database cannot be opened there and db_
  // stays null.
  EventLog homeless(EventLogPath(dir / "taken"));
  homeless.Append({.backend = "analytics", .kind = "event", .name = "kept"});
  EXPECT_EQ(homeless.Records().size(), 1u);
  EXPECT_NE(homeless.WriteProblem().find("analytics_events.sqlite"), std::string::npos);
}

TEST(CollectionLimits, EachBrokenLimitIsNamedAndTheValueKeptWhole) {
  // One more than the 100 allowed. The 41-character name and the 26 parameters below likewise sit
  // just past 40 and 25.
  const std::string longText(101, 'x');
  struct Case {
    std::string name;
    std::vector<RecordedValue> params;
    std::string warning;
  } cases[] = {
      {"level_start", {}, ""},
      {"session_start", {}, "event name \"session_start\" is reserved"},
      {"firebase_level", {}, "event name \"firebase_level\" uses the reserved prefix \"firebase_\""},
      {"1level", {}, "event name \"1level\" must start with a letter and hold only letters, digits and underscores"},
      {std::string(41, 'a'), {}, "event name \"" + std::string(41, 'a') + "\" is 41 characters long, more than 40"},
      {"e", {{"bad-name", ValueType::Long, "1"}},
       "parameter name \"bad-name\" must start with a letter and hold only letters, digits and underscores"},
      {"e", {{"text", ValueType::Text, longText}}, "parameter \"text\" value is 101 characters long, more than 100"},
      {"e", std::vector<RecordedValue>(26, {"p", ValueType::Long, "1"}), "event \"e\" has 26 parameters, more than 25"},
  };
  for (const Case& c : cases) {
    const auto warnings = CollectionLimits::CheckEvent(c.name, c.params);
    // An empty warning in the table means the case must pass without any.
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.name;
    } else {
      // Stops before warnings[0] is read from an empty list, and shows that a case breaks exactly
      // one rule.
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_EQ(warnings[0], c.warning);
    }
  }
  EXPECT_EQ(CollectionLimits::CheckUserProperty("user_id", "x"),
            std::vector<std::string>{"user property \"user_id\" is reserved"});

  // A log without a file is enough here: the 101 characters must be kept uncut beside a single
  // warning.
  auto log = std::make_shared<EventLog>();
  AnalyticsSdk(log).LogEvent("e", {{"text", longText}});
  EXPECT_EQ(log->Records()[0].params[0].value, longText);
  EXPECT_EQ(log->Records()[0].warnings.size(), 1u);
}

TEST(EventLogText, TheTableQuotesTextsAndListsWarningsBelowTheirRecord) {
  EventLog log;
  log.SetSession(2);
  log.Append({.backend = "analytics",
              .kind = "event",
              .name = "level_start",
              .params = {{"level_id", ValueType::Text, ""}, {"moves", ValueType::Long, "3"}},
              .warnings = {"something"}});
  // The number in front of each column is padded to its width, the empty text shows as "", and the
  // long stays without quotes.
  EXPECT_EQ(FormatEventTable(log.Records()),
            "  seq session  backend     kind           name                     parameters\n"
            "    1       2  analytics   event          level_start              level_id:string=\"\" moves:long=3\n"
            "               ! something\n");
  // The outer keys keep the order in which they were written, and values are strings even for a
  // long.
  EXPECT_EQ(FormatEventJsonLines(log.Records()),
            "{\"seq\":1,\"session\":2,\"backend\":\"analytics\",\"kind\":\"event\",\"name\":\"level_start\",\"params\":"
            "[{\"name\":\"level_id\",\"type\":\"string\",\"value\":\"\"},{\"name\":\"moves\",\"type\":\"long\",\"value\":\"3\"}],"
            "\"warnings\":[\"something\"]}\n");
  // The record was stamped with session 2, so asking for session 1 finds nothing.
  EXPECT_TRUE(SessionRecords(log.Records(), 1).empty());
  EXPECT_EQ(MaskToken("abcdef12"), "ab****");
  EXPECT_EQ(MaskToken("abc"), "****");
}

}  // namespace
}  // namespace sdk::analytics
