/*
 * Runs the JSON helpers on good, broken and extreme input and compares values and exact messages.
 * Text goes through TryParseJson or json::parse into a json value, then through a JsonReader,
 * which collects messages and hands back fallbacks, or through ReadMember, which throws. Writing
 * is checked the other way, from built values to compact text. Values under a reader sit in named
 * locals declared before it, since the reader keeps a pointer to them. Message lists are compared
 * in call order, so moving a read inside a test changes what is expected.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

using nlohmann::json;
using Messages = std::vector<std::string>;

TEST(JsonTest, ParsingOutsideTextNeverThrowsAndSaysWhereItFailed) {
  json value;
  std::string error = "stale";
  ASSERT_TRUE(TryParseJson(R"({"a": [1, 2]})", value, error, "levels/level_1.json"));
  EXPECT_EQ(value["a"][1], 2);
  EXPECT_TRUE(error.empty());

  for (const std::string& bad : {std::string(R"({"a": })"), std::string(), std::string("\xFF\xFE{", 3),
                                std::string(R"({"a": 1} trailing)"), std::string(100'000, '[')}) {
    EXPECT_FALSE(TryParseJson(bad, value, error, "levels/level_1.json"));
    // On the first pass value still holds the object parsed above, so this proves that a failure
    // clears it.
    EXPECT_TRUE(value.is_null());
    EXPECT_EQ(error.rfind("levels/level_1.json: not valid JSON: ", 0), 0u) << error;
  }
  TryParseJson("{\n  \"a\": ]\n}", value, error, "settings.json");
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  // The text's length counts, not its first NUL.
  EXPECT_FALSE(TryParseJson(std::string("{\"a\": 1}\n\0garbage", 17), value, error, "level.json"));
  EXPECT_EQ(error, "level.json: not valid JSON: parse error at line 2, column 1: a NUL byte");

  // Well-formed but hostile: deep enough to overflow the stack of a recursive walk.
  const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  // The 257 opening brackets have their 257 closing ones, so depth is the sole ground for refusal:
  // one level past the limit.
  EXPECT_FALSE(TryParseJson(deep, value, error, "remote"));
  EXPECT_EQ(error, "remote: not valid JSON: nested deeper than 256 levels");
  // Brackets inside strings are text, not nesting.
  const std::string quoted = "[\"" + std::string(1000, '[') + "\\\"\"]";
  // The string ends in an escaped quote and then a real one, so a depth count that took the
  // escaped quote for the end would lose its place.
  EXPECT_TRUE(TryParseJson(quoted, value, error, "remote")) << error;
}

TEST(JsonTest, ReadingAFileNamesThePath) {
  const testing::TempDirectory dir("json-test");
  json value;
  std::string error;
  const auto missing = dir / "no-such-dir-for-json" / "level.json";
  EXPECT_FALSE(TryReadJsonFile(missing, value, error));
  EXPECT_EQ(error, missing.string() + ": cannot be opened");
  EXPECT_FALSE(TryReadJsonFile(missing.parent_path().parent_path(), value, error));
  EXPECT_EQ(error, missing.parent_path().parent_path().string() + ": is a directory, not a file");

  const auto file = dir / "level.json";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(file) << R"({"width": 3})";
  EXPECT_TRUE(TryReadJsonFile(file, value, error)) << error;
  EXPECT_EQ(value["width"], 3);
  // Opening an ofstream again truncates the file, so it now holds just the cut-off object.
  std::ofstream(file) << R"({"width": )";
  EXPECT_FALSE(TryReadJsonFile(file, value, error));
  EXPECT_EQ(error.rfind(file.string() + ": not valid JSON", 0), 0u) << error;
}

TEST(JsonTest, ReaderGivesFallbacksAndNamesEveryBadField) {
  const json level = json::parse(R"({
    "width": 5, "height": 4.0, "big": 4294967296, "name": "Maze", "speed": 1.5, "on": true,
    "when": "2026-12-21T00:00:00Z", "nothing": null, "nested": {"depth": 2},
    "cells": [{"x": 1, "y": 2}, {"x": "3"}, 7], "tags": ["a", 2, "c"]})");
  JsonReader reader(level, "level_3.json");

  EXPECT_EQ(reader.Int("width"), 5);
  EXPECT_EQ(reader.Int("height"), 4);
  // 4294967296 is 2^32: it fits 64 bits here and is refused as a 32-bit integer further down.
  EXPECT_EQ(reader.Int64("big"), 4294967296);
  EXPECT_EQ(reader.String("name"), "Maze");
  EXPECT_FLOAT_EQ(reader.Float("speed"), 1.5f);
  EXPECT_TRUE(reader.Bool("on"));
  EXPECT_EQ(reader.DateTimeField("when"), DateTime(2026, 12, 21, DateTimeKind::Utc));
  EXPECT_EQ(reader.DateTimeField("when").Kind(), DateTimeKind::Utc);
  EXPECT_TRUE(reader.Ok()) << reader.ErrorText();

  EXPECT_EQ(reader.Int("big", -1), -1);
  EXPECT_EQ(reader.String("title", "fallback"), "fallback");
  EXPECT_EQ(reader.IntOr("absent", 9), 9);
  // A null counts as absent for the Or readers, so the default comes back without a message, while
  // the required Bool on the same field below reports it.
  EXPECT_TRUE(reader.BoolOr("nothing", true));
  EXPECT_EQ(reader.IntOr("name", 9), 9);
  EXPECT_FALSE(reader.Bool("nothing"));
  EXPECT_EQ(reader.DateTimeOr("name", DateTime(2000, 1, 1)), DateTime(2000, 1, 1));
  EXPECT_EQ(reader.Object("nested").Int("depth"), 2);
  // Object reports the missing parent once, and Int on the reader it returns gives its fallback
  // without a second message.
  EXPECT_EQ(reader.Object("missing").Int("depth", 1), 1);
  EXPECT_FALSE(reader.ObjectOr("absent"));

  const std::vector<JsonReader> cells = reader.Objects("cells");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].Source(), "level_3.json");
  // Int is not const and cells is, so the element is copied. The copy shares the message list, and
  // its errors still reach reader.
  JsonReader second = cells[1];
  EXPECT_EQ(second.Int("x"), 0);
  EXPECT_EQ(second.Int("y"), 0);
  EXPECT_EQ(reader.StringArray("tags"), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(reader.IntArrayOr("absent").empty());
  reader.Fail("width", "must be at least 6");

  // 'cells[2]' comes before 'cells[1].x' because Objects checks the elements before a field of one
  // is read.
  EXPECT_EQ(reader.Errors(), (Messages{
      "level_3.json: field 'big' must be a 32-bit integer, got number 4294967296",
      "level_3.json: field 'title' is missing",
      "level_3.json: field 'name' must be a 32-bit integer, got string \"Maze\"",
      "level_3.json: field 'nothing' must not be null",
      "level_3.json: field 'name' must be an ISO 8601 date-time text, got string \"Maze\"",
      "level_3.json: field 'missing' is missing",
      "level_3.json: field 'cells[2]' must be an object, got number 7",
      "level_3.json: field 'cells[1].x' must be a 32-bit integer, got string \"3\"",
      "level_3.json: field 'cells[1].y' is missing",
      "level_3.json: field 'tags[1]' must be text, got number 2",
      "level_3.json: field 'width' must be at least 6",
  }));

  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  EXPECT_FALSE(reader.LogErrors());
  EXPECT_TRUE(sink->Contains("level_3.json: field 'tags[1]' must be text", LogLevel::Error));
}

// Outside numbers at and past the edges of each type are reported, never wrapped or truncated.
TEST(JsonTest, NumbersPastTheirTypesRangeAreReportedNotWrapped) {
  json value;
  std::string error;
  ASSERT_TRUE(TryParseJson(R"({"u64": 18446744073709551615, "i64max": 9223372036854775807,
      "belowInt": -2147483649, "intMin": -2147483648, "hugeFloat": 1e300, "bigIntegral": 1e19,
      "fraction": 2.5, "nearMax": 1e308})", value, error, "remote"));
  JsonReader reader(value, "remote");
  // 18446744073709551615 is 2^64 - 1 and would wrap to -1, the same as the fallback, so it is the
  // message count below that tells a refusal from a wrap.
  EXPECT_EQ(reader.Int64("u64", -1), -1);
  EXPECT_EQ(reader.Int64("i64max"), INT64_MAX);
  EXPECT_EQ(reader.Int("belowInt", -1), -1);
  EXPECT_EQ(reader.Int("intMin"), INT32_MIN);
  EXPECT_EQ(reader.Float("hugeFloat", -1.0f), -1.0f);
  EXPECT_EQ(reader.Int64("bigIntegral", -1), -1);
  EXPECT_EQ(reader.Int("fraction", -1), -1);
  EXPECT_EQ(reader.Double("nearMax"), 1e308);
  // The five are u64, belowInt, hugeFloat, bigIntegral and fraction; i64max, intMin and nearMax
  // are read without a message.
  EXPECT_EQ(reader.Errors().size(), 5u) << reader.ErrorText();

  // Past double's range the text is refused as a whole, with the reason.
  EXPECT_FALSE(TryParseJson(R"({"a": 1e400})", value, error, "remote"));
  EXPECT_NE(error.find("remote: not valid JSON: number overflow"), std::string::npos) << error;
}

TEST(JsonTest, ReaderOverANonObjectReportsOnceAndLongValuesAreCut) {
  const json list = json::array({1, 2});
  JsonReader reader(list, "settings.json");
  EXPECT_EQ(reader.Int("width", 7), 7);
  EXPECT_EQ(reader.Errors(), (Messages{"settings.json: must be a JSON object, got array [1,2]"}));

  const json record = {{"name", std::string(100, 'z')}};
  JsonReader named(record, "stored RATING_DATA");
  named.Int("name");
  ASSERT_EQ(named.Errors().size(), 1u);
  // Uncut, the message would be 172 bytes long: 70 before the value and 102 for the 100 letters
  // with their quotes.
  EXPECT_LT(named.Errors()[0].size(), 120u);
  EXPECT_NE(named.Errors()[0].find("..."), std::string::npos);
}

TEST(JsonTest, DescribingADeepOrHugeValueStaysShortAndShallow) {
  json deep = json::array();
  // Each pass wraps the value in one more array by moving it, giving 100,001 levels. TryParseJson
  // could not deliver such a value, as it refuses depths past 256.
  for (int i = 0; i < 100'000; ++i) {
    json outer = json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  // The nested value is moved in, since copying it would recurse through its levels.
  const json record = {{"deep", std::move(deep)}, {"long", std::string(1'000'000, 'y')},
                       {"wide", json::object({{std::string(1'000'000, 'k'), 1}})}};
  JsonReader reader(record, "remote");
  reader.Int("deep");
  reader.Int("long");
  reader.Int("wide");
  reader.IntMap("wide");
  ASSERT_EQ(reader.Errors().size(), 4u);
  for (const std::string& message : reader.Errors()) EXPECT_LT(message.size(), 160u) << message;
  EXPECT_EQ(reader.Errors()[0], "remote: field 'deep' must be a 32-bit integer, got array [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...");
}

TEST(JsonTest, CheckedReadingRefusesWhatTheLibraryWouldConvertUnchecked) {
  const json record = json::parse(R"({"n": 7, "big": 1e30, "wide": 99999999999999999999999, "f": 2.5,
      "named": ["NaN", "Infinity", "-Infinity", null], "m": {"3": 4}, "text": "x"})");
  std::int32_t n = 0;
  ReadMember(record, "n", n);
  EXPECT_EQ(n, 7);
  std::vector<float> named;
  ReadMember(record, "named", named);
  ASSERT_EQ(named.size(), 4u);
  EXPECT_TRUE(std::isnan(named[0]) && std::isnan(named[3]));
  EXPECT_EQ(named[2], -std::numeric_limits<float>::infinity());
  std::map<std::int32_t, std::int32_t> map;
  ReadMember(record, "m", map);
  EXPECT_EQ(map, (std::map<std::int32_t, std::int32_t>{{3, 4}}));

  struct Case {
    const char* member;
    const char* message;
  };
  // "wide" has 23 digits, more than 64 bits can hold, so the parser keeps it as a double and the
  // message shows the rounded value.
  for (const Case& c : {Case{"big", "member 'big' must be a 32-bit integer, got number 1e+30"},
                        Case{"wide", "member 'wide' must be a 32-bit integer, got number 9.999999999999999e+22"},
                        Case{"f", "member 'f' must be a 32-bit integer, got number 2.5"},
                        Case{"text", "member 'text' must be a 32-bit integer, got string \"x\""},
                        Case{"absent", "member 'absent' is missing"}}) {
    try {
      ReadMember(record, c.member, n);
      ADD_FAILURE() << c.member;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Five refused reads leave the 7 from the first one in place, so these failures do not touch the
  // output.
  EXPECT_EQ(n, 7);

  const json written = {{"a", std::nan("")}, {"b", {1.0, -HUGE_VAL}}};
  EXPECT_EQ(ToRecordText(written), R"({"a":"NaN","b":[1.0,"-Infinity"]})");
  // 0xC3 opens a two-byte UTF-8 sequence, and a space cannot continue it. ToRecordText throws
  // here, where ToCompactJson replaces the byte.
  EXPECT_THROW(ToRecordText(json("bad \xC3 byte")), json::type_error);
}

TEST(JsonTest, IntKeyedMapsRoundTripAsObjectsWithDecimalKeys) {
  const std::map<std::int32_t, std::int32_t> counts{{-1, 4}, {0, 3}, {5, 1}};
  const json written = IntMapToJson(counts);
  // Keys are sorted as text, and '-' sorts before the digits, so "-1" comes first.
  EXPECT_EQ(ToCompactJson(written), R"({"-1":4,"0":3,"5":1})");
  const json record = {{"JoinLeaguesCount", written}};
  JsonReader reader(record, "stored RATING_DATA");
  EXPECT_EQ(reader.IntMap("JoinLeaguesCount"), counts);
  EXPECT_TRUE(reader.Ok());

  const json bad = json::parse(R"({"m": {"1": 2, "x": 3, "2": "many", "99999999999": 1}})");
  JsonReader badReader(bad, "stored");
  // Just "1" survives: "x" is not a number, "many" is not an integer and 99999999999 is past 32
  // bits, which makes one message each.
  EXPECT_EQ(badReader.IntMap("m"), (std::map<std::int32_t, std::int32_t>{{1, 2}}));
  EXPECT_EQ(badReader.Errors().size(), 3u) << badReader.ErrorText();
  EXPECT_TRUE(badReader.IntMapOr("absent").empty());
}

TEST(JsonTest, WritingIsCompactAndDatesAreIsoText) {
  const json record = {{"b", {1, 2}}, {"a", "x"}, {"when", DateTime(2024, 2, 10, 8, 30, 0, DateTimeKind::Utc)}};
  // The library keeps object members sorted by key, so "a" is written before "b" whatever the
  // order above.
  EXPECT_EQ(ToCompactJson(record), R"({"a":"x","b":[1,2],"when":"2024-02-10T08:30:00Z"})");
  EXPECT_EQ(record["when"].get<DateTime>(), DateTime(2024, 2, 10, 8, 30, 0));
  EXPECT_THROW(json("soon").get<DateTime>(), std::invalid_argument);
  EXPECT_THROW(json(5).get<DateTime>(), std::invalid_argument);

  const json broken = std::string("bad \xC3 byte");
  EXPECT_EQ(ToCompactJson(broken), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace engine
