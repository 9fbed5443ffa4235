/*
 * Tests how PrefsSaveService stores typed values, JSON records and dates, and how it reacts to
 * unreadable text and refused writes. The main fixture puts the service on a memory store and
 * captures the log, so a test can compare the loaded value, the raw text and the messages. Refused
 * writes use a store whose answers can be switched to failure. The durability tests write from a
 * forked child, kill it, and read the same SQLite file through a new service.
 */
#include "core/PrefsSaveService.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/time/DateTime.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Core {
namespace {

struct Marker {
  std::vector<std::string> ids;
  int count = 0;
};
void to_json(nlohmann::json& json, const Marker& marker) { json = {{"ids", marker.ids}, {"count", marker.count}}; }
// at() throws on a missing member and get_to() on a wrong type. ids is read first, so
// {"ids":"oops","count":1} fails before count is touched.
void from_json(const nlohmann::json& json, Marker& marker) {
  json.at("ids").get_to(marker.ids);
  json.at("count").get_to(marker.count);
}

// A record read the way records from outside must be: every number through the checked reading.
struct Score {
  std::int32_t level = 0;
  float ratio = 0;
  std::vector<std::int32_t> stars;
};
void to_json(nlohmann::json& json, const Score& score) {
  json = {{"level", score.level}, {"ratio", score.ratio}, {"stars", score.stars}};
}
void from_json(const nlohmann::json& json, Score& score) {
  engine::ReadMember(json, "level", score.level);
  engine::ReadMember(json, "ratio", score.ratio);
  engine::ReadMember(json, "stars", score.stars);
}

// Each test gets a new fixture and so an empty store. The store is shared with the service, which
// lets a test look or write beneath it. The order of members counts: save needs store, and
// scopedLog needs log.
class PrefsSaveServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryPreferences> store = std::make_shared<engine::MemoryPreferences>();
  PrefsSaveService save{store};
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
};

// A bool is kept as 0 or 1, and a nonzero integer such as 2 loads as true. For stored keys the
// fallback is the opposite of the expected answer, so a read that missed the key would fail.
TEST_F(PrefsSaveServiceTest, BoolAndIntShareTheIntegerEncoding) {
  EXPECT_TRUE(save.LoadBool("missing", true));
  EXPECT_FALSE(save.LoadBool("missing", false));

  save.Save("zero", 0);
  EXPECT_FALSE(save.LoadBool("zero", true));
  save.Save("two", 2);
  EXPECT_TRUE(save.LoadBool("two", false));

  save.Save("flag", true);
  EXPECT_EQ(save.LoadInt("flag", 7), 1);
  EXPECT_EQ(store->GetInt("flag", -1), 1);  // the store's integer, not text
}

// Five writes must bring the count to 5, the removal to 6 and the clearing to 7: one flush per
// change, so none waits for a later one.
TEST_F(PrefsSaveServiceTest, EveryWriteAndDeletionIsFlushed) {
  save.Save("i", 1);
  save.Save("f", 1.5f);
  save.Save("s", "text");
  save.Save("b", false);
  save.SaveJson("j", Marker{{"a"}, 1});
  EXPECT_EQ(store->SaveCount(), 5);

  save.RemoveKey("i");
  EXPECT_EQ(store->SaveCount(), 6);
  save.ClearAllPrefs();
  EXPECT_EQ(store->SaveCount(), 7);
}

// C++ prefers the built-in conversion from const char* to bool over the one to std::string_view,
// so a literal could end up stored as a flag. Reading back "Bob" shows that it is taken as text.
TEST_F(PrefsSaveServiceTest, StringLiteralIsStoredAsText) {
  save.Save("name", "Bob");
  EXPECT_EQ(save.LoadString("name", "x"), "Bob");
  EXPECT_EQ(save.LoadString("other", "x"), "x");
  EXPECT_FLOAT_EQ(save.LoadFloat("other", 2.5f), 2.5f);
}

TEST_F(PrefsSaveServiceTest, RemovedAndClearedKeysReadTheirDefaults) {
  save.Save("a", 5);
  // Bypasses the service, to show that ClearAllPrefs empties the whole store and not just the keys
  // the service wrote.
  store->SetString("written.directly", "x");
  save.RemoveKey("a");
  EXPECT_FALSE(save.HasKey("a"));
  EXPECT_EQ(save.LoadInt("a", -1), -1);
  EXPECT_TRUE(save.LoadBool("a", true));

  save.Save("b", 1);
  save.ClearAllPrefs();
  EXPECT_FALSE(save.HasKey("b"));
  EXPECT_FALSE(save.HasKey("written.directly"));
}

TEST_F(PrefsSaveServiceTest, SaveIfNewKeepsAnExistingValue) {
  save.SaveIfNew("k", 3);
  save.SaveIfNew("k", 9);
  EXPECT_EQ(save.LoadInt("k", 0), 3);
}

TEST_F(PrefsSaveServiceTest, JsonRecordRoundTripsCompact) {
  save.SaveJson("m", Marker{{"shop", "skin"}, 2});
  // nlohmann::json sorts object members by name, so count comes first although to_json lists ids
  // first.
  EXPECT_EQ(save.LoadString("m", ""), R"({"count":2,"ids":["shop","skin"]})");
  const Marker loaded = save.LoadJson<Marker>("m");
  EXPECT_EQ(loaded.ids, (std::vector<std::string>{"shop", "skin"}));
  EXPECT_EQ(loaded.count, 2);
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(PrefsSaveServiceTest, MissingOrEmptyRecordIsDefaultWithoutMessage) {
  // Empty text is not valid JSON and parsing it would fail; the empty log shows that it is treated
  // like a missing key.
  save.Save("empty", "");
  EXPECT_TRUE(save.LoadJson<std::vector<std::string>>("empty").empty());
  EXPECT_EQ(save.LoadJson<Marker>("missing").count, 0);
  EXPECT_TRUE(log->Entries().empty());
}

// The texts fail in different ways: broken syntax, a string in place of a list, and an array in
// place of an object. Each must give the default record and one error, and leave the stored text
// as it was.
TEST_F(PrefsSaveServiceTest, UnreadableRecordIsLoggedDefaultedAndKept) {
  const std::vector<std::string> stored = {"{not json", R"({"ids":"oops","count":1})", "[1,2]"};
  for (const std::string& text : stored) {
    SCOPED_TRACE(text);
    log->Clear();
    save.Save("rec", std::string_view(text));
    const Marker loaded = save.LoadJson<Marker>("rec");
    EXPECT_EQ(loaded.count, 0);
    EXPECT_TRUE(loaded.ids.empty());
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Entries()[0].message.rfind("Load Json key: rec error \n nlohmann::", 0), 0u)
        << log->Entries()[0].message;
    EXPECT_EQ(save.LoadString("rec", ""), text);
  }
}

// A refused number must give a wholly default record, not a half-filled one. In floatRange the
// level 1 is valid, yet loaded.level is 0 because the ratio 1e300 does not fit a float. In the
// same way [1, 1e30] gives an empty list and not [1].
TEST_F(PrefsSaveServiceTest, NumbersOutsideTheirFieldsRangeAreRefusedNeverConverted) {
  struct Case {
    const char* key;
    const char* stored;
    const char* named;  // what the message must point at
  };
  const Case cases[] = {
      {"beyond64", R"({"level": 99999999999999999999999, "ratio": 1, "stars": []})", "'level'"},
      {"huge", R"({"level": 1e30, "ratio": 1, "stars": []})", "'level'"},
      {"fraction", R"({"level": 2.5, "ratio": 1, "stars": []})", "'level'"},
      {"floatRange", R"({"level": 1, "ratio": 1e300, "stars": []})", "'ratio'"},
      {"element", R"({"level": 1, "ratio": 1, "stars": [1, 1e30]})", "'stars'"},
      {"missing", R"({"ratio": 1, "stars": []})", "'level' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log->Clear();
    save.Save(c.key, c.stored);
    const Score loaded = save.LoadJson<Score>(c.key);
    EXPECT_EQ(loaded.level, 0);
    EXPECT_TRUE(loaded.stars.empty());
    ASSERT_EQ(log->Entries().size(), 1u);
    const std::string message = log->Entries()[0].message;
    EXPECT_EQ(message.rfind(std::string("Load Json key: ") + c.key + " error \n ", 0), 0u) << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(save.LoadString(c.key, ""), c.stored);
  }

  // Plain numbers and lists of them take the same checks.
  log->Clear();
  save.Save("list", "[1, 1e30]");
  EXPECT_TRUE(save.LoadJson<std::vector<std::int32_t>>("list").empty());
  // 4294967296 is 2^32, which a plain cast to 32 bits would turn into 0, the same as the default.
  // The log count below is what tells a refusal from a silent wrap.
  save.Save("wide", "4294967296");
  EXPECT_EQ(save.LoadJson<std::int32_t>("wide"), 0);
  // 2.0 is accepted as 2 because nothing is lost, unlike the 2.5 above, so this list adds no
  // message.
  save.Save("fine", "[1, 2.0, -3]");
  EXPECT_EQ(save.LoadJson<std::vector<std::int32_t>>("fine"), (std::vector<std::int32_t>{1, 2, -3}));
  EXPECT_EQ(log->Entries().size(), 2u);
}

// JSON has no number for NaN or the infinities, and nlohmann writes them all as null, which loses
// the difference between them. They are stored as strings instead.
TEST_F(PrefsSaveServiceTest, NonFiniteFloatsRoundTripAndOldNullsReadAsNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  save.SaveJson("s", Score{3, nan, {1}});
  EXPECT_EQ(save.LoadString("s", ""), R"({"level":3,"ratio":"NaN","stars":[1]})");
  const Score loaded = save.LoadJson<Score>("s");
  EXPECT_TRUE(std::isnan(loaded.ratio));
  EXPECT_EQ(loaded.level, 3);

  save.SaveJson("list", std::vector<float>{1.5f, inf, -inf, nan});
  EXPECT_EQ(save.LoadString("list", ""), R"([1.5,"Infinity","-Infinity","NaN"])");
  const auto list = save.LoadJson<std::vector<float>>("list");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1], inf);
  EXPECT_EQ(list[2], -inf);
  EXPECT_TRUE(std::isnan(list[3]));

  // Earlier builds wrote a non-finite float as null.
  save.Save("old", R"({"level":3,"ratio":null,"stars":[]})");
  EXPECT_TRUE(std::isnan(save.LoadJson<Score>("old").ratio));
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(PrefsSaveServiceTest, DeepOrHugeRecordsAreRefusedWithABoundedMessage) {
  // The brackets balance, so this is well-formed JSON, and the refusal comes from the nesting
  // limit and not from a syntax error.
  const std::string deep = std::string(10'000, '[') + std::string(10'000, ']');
  save.Save("deep", std::string_view(deep));
  EXPECT_TRUE(save.LoadJson<std::vector<std::string>>("deep").empty());
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_EQ(log->Entries()[0].message, "Load Json key: deep error \n stored text nested deeper than 256 levels");

  // The parser quotes what it last read; a huge token must not become a huge message.
  log->Clear();
  // A raw 0x01 is not allowed inside a JSON string, so the parser fails only after it has read all
  // 100,000 x characters as part of one token.
  const std::string huge = "{\"ids\": \"" + std::string(100'000, 'x') + "\x01\"}";
  save.Save("huge", std::string_view(huge));
  EXPECT_EQ(save.LoadJson<Marker>("huge").count, 0);
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_LT(log->Entries()[0].message.size(), 600u);
  EXPECT_EQ(log->Entries()[0].message.rfind("Load Json key: huge error \n nlohmann::", 0), 0u);
  EXPECT_EQ(save.LoadString("huge", ""), huge);
}

TEST_F(PrefsSaveServiceTest, UnserialisableRecordIsLoggedAndKeepsThePreviousText) {
  save.SaveJson("names", std::vector<std::string>{"ok"});
  // The byte 0xFF cannot occur in UTF-8, and nlohmann throws when asked to write such a string.
  // The old text must survive that, so "ok" is still readable.
  save.SaveJson("names", std::vector<std::string>{"bad \xff utf8"});
  EXPECT_TRUE(log->Contains("Save Json key: names error \n", engine::LogLevel::Error));
  EXPECT_EQ(save.LoadJson<std::vector<std::string>>("names"), std::vector<std::string>{"ok"});
}

// A store whose disk refuses every write while `refusing`, as a full disk does.
class RefusingPreferences final : public engine::IPreferences {
 public:
  bool refusing = true;
  // The inner call stands first so that && cannot skip it: while refusing, the value still changes
  // in memory and just the answer turns false. The other setters and deletions follow the same
  // order.
  bool SetInt(std::string_view key, std::int32_t value) override { return inner_.SetInt(key, value) && !refusing; }
  bool SetFloat(std::string_view key, float value) override { return inner_.SetFloat(key, value) && !refusing; }
  bool SetString(std::string_view key, std::string_view value) override {
    return inner_.SetString(key, value) && !refusing;
  }
  bool SetIntAtLeast(std::string_view key, std::int32_t value) override {
    return inner_.SetIntAtLeast(key, value) && !refusing;
  }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override { return inner_.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return inner_.GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_.GetString(key, fallback);
  }
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  bool DeleteKey(std::string_view key) override { return inner_.DeleteKey(key) && !refusing; }
  bool DeleteAll() override { return inner_.DeleteAll() && !refusing; }
  void Save() override {}
  std::string WriteProblem() const override { return refusing ? "the disk is full" : ""; }

 private:
  engine::MemoryPreferences inner_;
};

TEST(PrefsSaveServiceRefusedTest, EveryWriteSaysWhetherItWasCommitted) {
  auto store = std::make_shared<RefusingPreferences>();
  PrefsSaveService save(store);
  // The lambdas hold save by reference, so both passes use one service and one store. "clear" must
  // stay last: it empties the store, so "if new" finds its key absent again in the second pass.
  const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
      {"int", [&] { return save.Save("a", 1); }},
      {"float", [&] { return save.Save("b", 2.5f); }},
      {"text", [&] { return save.Save("c", "x"); }},
      {"bool", [&] { return save.Save("d", true); }},
      {"date", [&] { return save.Save("e", engine::DateTime::FromBinary(5)); }},
      {"record", [&] { return save.SaveJson("f", Marker{{"m"}, 1}); }},
      {"at least", [&] { return save.SaveAtLeast("g", 3); }},
      {"if new", [&] { return save.SaveIfNew("h", 4); }},
      {"remove", [&] { return save.RemoveKey("a"); }},
      {"clear", [&] { return save.ClearAllPrefs(); }},
  };
  for (const bool refusing : {true, false}) {
    store->refusing = refusing;
    EXPECT_EQ(save.SaveProblem(), refusing ? "the disk is full" : "");
    for (const auto& [name, write] : writes) EXPECT_EQ(write(), !refusing) << name << (refusing ? " refused" : " accepted");
  }
}

TEST_F(PrefsSaveServiceTest, DateTimeIsStoredAsTheDecimalBinaryForm) {
  const engine::DateTime utc(2026, 2, 28, 13, 45, 10, engine::DateTimeKind::Utc);
  save.Save("when", utc);
  // The one number must bring back both the moment and its kind, which is why Kind is checked as
  // well.
  EXPECT_EQ(save.LoadString("when", ""), std::to_string(utc.ToBinary()));
  const engine::DateTime loaded = save.LoadDateTime("when", engine::DateTime());
  EXPECT_EQ(loaded, utc);
  EXPECT_EQ(loaded.Kind(), engine::DateTimeKind::Utc);

  // The binary form of a local time carries the kind bits, so its text is negative.
  const engine::DateTime local(2026, 2, 28, 13, 45, 10, engine::DateTimeKind::Local);
  save.Save("local", local);
  EXPECT_EQ(save.LoadString("local", "").front(), '-');
  EXPECT_EQ(save.LoadDateTime("local", engine::DateTime()), local);
}

TEST_F(PrefsSaveServiceTest, UnparsableDateTimeFallsBackSilently) {
  const engine::DateTime fallback(2020, 1, 1);
  // "12x" starts as a number but has a tail, and the last text has twenty digits, more than a
  // signed 64-bit value can hold. Each gives the fallback and stays in the store.
  for (const char* text : {"abc", "", "12x", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    save.Save("when", text);
    EXPECT_EQ(save.LoadDateTime("when", fallback), fallback);
    EXPECT_EQ(save.LoadString("when", "?"), text);
  }
  EXPECT_EQ(save.LoadDateTime("missing", fallback), fallback);
  EXPECT_TRUE(log->Entries().empty());
}

// Unlike LoadDateTime, this call overwrites unreadable text and fills a missing key with the
// default. A readable value, here the 2025 date, is returned instead of the default.
TEST_F(PrefsSaveServiceTest, LoadAndSaveDefaultDateTimeStoresTheDefaultOnlyWhenUnreadable) {
  const engine::DateTime fallback(2020, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
  save.Save("when", "abc");
  EXPECT_EQ(save.LoadAndSaveDefaultDateTime("when", fallback), fallback);
  EXPECT_EQ(save.LoadString("when", ""), std::to_string(fallback.ToBinary()));

  EXPECT_EQ(save.LoadAndSaveDefaultDateTime("fresh", fallback), fallback);
  EXPECT_TRUE(save.HasKey("fresh"));

  const engine::DateTime stored(2025, 5, 5, 0, 0, 0, engine::DateTimeKind::Utc);
  save.Save("kept", stored);
  EXPECT_EQ(save.LoadAndSaveDefaultDateTime("kept", fallback), stored);
}

// Runs writes in a child process over the store file and kills it with SIGKILL once they have
// returned, with the store still open: nothing gets a chance to flush on exit.
void WriteThenGetKilled(const std::filesystem::path& file, const std::function<void(PrefsSaveService&)>& writes) {
  // The child sends one byte once writes has returned, and the parent blocks until it arrives, so
  // the kill cannot land in the middle of a write.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened after the fork, because an SQLite connection must not be carried into a child
    // process.
    auto store = std::make_shared<engine::SqlitePreferences>(file);
    PrefsSaveService save(store);
    writes(save);
    const char byte = 1;
    // _exit skips destructors and exit handlers, so the child neither closes the store in the
    // normal way nor runs on into the test program.
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    pause();  // killed here
    _exit(3);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is gone, and its file locks with it, before the caller reopens the file.
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status));
}

class PrefsSaveServiceDurabilityTest : public ::testing::Test {
 protected:
  // Seeds one key to be deleted and one to be left alone. Store and service are local, so the
  // connection is closed before a test forks.
  PrefsSaveServiceDurabilityTest() {
    auto store = std::make_shared<engine::SqlitePreferences>(file);
    PrefsSaveService save(store);
    save.Save("cleared.after.reward", 1);
    save.Save("written.before", 9);
  }
  PrefsSaveService Reopen() { return PrefsSaveService(std::make_shared<engine::SqlitePreferences>(file)); }

  // dir must stay above file, whose initialiser uses it. Both are ready before the constructor
  // body runs, although they are declared below it.
  const engine::testing::TempDirectory dir{"save-service-kill"};
  const std::filesystem::path file = dir / "save_service_kill_test.sqlite";
};

TEST_F(PrefsSaveServiceDurabilityTest, ValuesAndDeletionsSurviveAKillOfTheWriter) {
  WriteThenGetKilled(file, [](PrefsSaveService& save) {
    save.Save("coins", 250);
    save.Save("sound", true);
    save.SaveJson("markers", std::vector<std::string>{"ball_3"});
    save.RemoveKey("cleared.after.reward");  // last: no later write could carry it to disk
  });
  const PrefsSaveService save = Reopen();
  EXPECT_EQ(save.LoadInt("coins", 0), 250);
  EXPECT_TRUE(save.LoadBool("sound", false));
  EXPECT_EQ(save.LoadJson<std::vector<std::string>>("markers"), std::vector<std::string>{"ball_3"});
  EXPECT_FALSE(save.HasKey("cleared.after.reward"));
  EXPECT_EQ(save.LoadInt("written.before", 0), 9);
}

TEST_F(PrefsSaveServiceDurabilityTest, ClearingEverythingSurvivesAKillOfTheWriter) {
  WriteThenGetKilled(file, [](PrefsSaveService& save) { save.ClearAllPrefs(); });
  const PrefsSaveService save = Reopen();
  EXPECT_FALSE(save.HasKey("cleared.after.reward"));
  EXPECT_FALSE(save.HasKey("written.before"));
}

}  // namespace
}  // namespace BW::Core
