/*
 * Checks the value readers, the choice of source and the fetch cycle against a loopback server,
 * local files and injected answers. The fixture gives each test its own data directory, log sink
 * and hand-stepped clock. Configs made in one test share that directory, so making a second one
 * stands for a restart. FetchOutcome() steps the frame loop until a fetch ends and turns a failure
 * into text to compare. The last test kills a forked child while it keeps values, to see that the
 * kept file stays whole.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/testing/TempDirectory.h"
#include "sdk/remoteconfig/LoopbackConfigServer.h"

namespace sdk::remoteconfig {
namespace {

constexpr std::int64_t kHour = 60 * 60 * 1000;

void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ConfigValueTest, TypedReadsRefuseTextsOfAnotherKind) {
  struct Case {
    const char* text;
    std::optional<bool> asBool;
    std::optional<std::int64_t> asLong;
    std::optional<double> asDouble;
  };
  // The edges: 4294967297 is 2^32 + 1, so a 32-bit read would cut it to 1; twenty nines pass the
  // 64-bit range yet fit a double as 1e20; 1e999 passes the double range too; " true" shows that
  // spaces are not trimmed.
  const Case cases[] = {
      {"1", true, 1, 1.0},
      {"ON", true, std::nullopt, std::nullopt},
      {"off", false, std::nullopt, std::nullopt},
      {"2", std::nullopt, 2, 2.0},
      {" true", std::nullopt, std::nullopt, std::nullopt},
      {"4294967297", std::nullopt, 4294967297LL, 4294967297.0},
      {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
      {"1.5", std::nullopt, std::nullopt, 1.5},
      {"-7", std::nullopt, -7, -7.0},
      {"lots", std::nullopt, std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ConfigValue value{c.text, ValueSource::Remote};
    EXPECT_EQ(value.TryBool(), c.asBool) << c.text;
    EXPECT_EQ(value.TryLong(), c.asLong) << c.text;
    EXPECT_EQ(value.TryDouble(), c.asDouble) << c.text;
  }
  // Neither fetched nor a default: the SDK's zero values.
  EXPECT_EQ(ConfigValue{}.TryLong(), 0);
  EXPECT_EQ(ConfigValue{}.TryBool(), false);
  // An empty text that was sent is not a number.
  EXPECT_EQ((ConfigValue{"", ValueSource::Remote}.TryLong()), std::nullopt);
}

TEST(SourceChoiceTest, PicksTheKindFromTheText) {
  EXPECT_EQ(SourceChoice::Parse("").kind, SourceChoice::Kind::None);
  EXPECT_EQ(SourceChoice::Parse("none").kind, SourceChoice::Kind::None);
  EXPECT_EQ(SourceChoice::Parse("HTTPS://example.org/c").kind, SourceChoice::Kind::Url);
  EXPECT_EQ(SourceChoice::Parse("http://127.0.0.1:8/c").kind, SourceChoice::Kind::Url);
  const SourceChoice file = SourceChoice::Parse("conf/values.json");
  EXPECT_EQ(file.kind, SourceChoice::Kind::File);
  EXPECT_EQ(file.Describe(), "the file conf/values.json");
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Calling this again plays a restart: the constructor reads what an earlier config kept in
  // `data`. The default settings bring the 12-hour interval.
  std::unique_ptr<RemoteConfig> Make(SourceChoice source) {
    RemoteConfig::Options options;
    options.source = std::move(source);
    options.dataDirectory = data.Path();
    options.wallClock = [this] { return now; };
    auto config = std::make_unique<RemoteConfig>(std::move(options));
    EXPECT_TRUE(config->SetConfigSettings({}).IsCompleted());
    EXPECT_TRUE(config->SetDefaults({{"coins", "10"}, {"name", "plain"}}).IsCompleted());
    return config;
  }
  // The fetch's outcome: "" when it activated, else the failure's text.
  std::string FetchOutcome(RemoteConfig& config) {
    // The outcome is also "" when the interval held the fetch off, since that ends with false and
    // no error; the server's request count tells the two apart. Result() rethrows what the
    // coroutine threw.
    const engine::Task<bool> task = config.FetchAndActivate();
    if (!engine::testing::StepUntilDone(loop, task)) return "still running";
    try {
      task.Result();
      return {};
    } catch (const FetchError& error) {
      return error.what();
    }
  }

  engine::FrameLoop loop;
  engine::testing::TempDirectory data;
  std::int64_t now = 1'000'000 * kHour;
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
};

TEST_F(RemoteConfigTest, ActivatedValuesWinOverDefaultsAndKeepTheirText) {
  LoopbackConfigServer server;
  server.Answer(200, R"({"coins": 4294967297, "flag": true, "rate": 1.5, "ads": {"a": [1, 2]}, "name": "x"})");
  auto config = Make(SourceChoice::Parse(server.Url()));
  EXPECT_EQ(config->GetValue("coins").source, ValueSource::Default);
  EXPECT_EQ(config->GetValue("missing").source, ValueSource::Static);
  ASSERT_EQ(FetchOutcome(*config), "");
  EXPECT_EQ(config->GetValue("coins").text, "4294967297");
  EXPECT_EQ(config->GetValue("coins").source, ValueSource::Remote);
  EXPECT_EQ(config->GetValue("flag").text, "true");
  EXPECT_EQ(config->GetValue("rate").text, "1.5");
  EXPECT_EQ(config->GetValue("ads").text, R"({"a":[1,2]})");
  EXPECT_EQ(config->GetValue("name").text, "x");
  // These are coins, flag, rate, ads and name: the two defaults share keys with fetched values, so
  // they add none.
  EXPECT_EQ(config->GetAll().size(), 5u);
  EXPECT_EQ(config->LastFetchTime(), now);
}

TEST_F(RemoteConfigTest, AFetchWithoutAUsableAnswerFailsNamingItsSourceAndChangesNothing) {
  LoopbackConfigServer server;
  const std::string url = server.Url();
  struct Case {
    std::string source;
    int status;
    std::string body;
    std::string message;
  };
  const Case cases[] = {
      {url, 500, "{}", url + ": HTTP 500"},
      {url, 200, "<html>garbage", url + ": not valid JSON"},
      {url, 200, "[1, 2]", url + ": not a JSON object of remote values but array"},
      {(data.Path() / "absent.json").string(), 200, "", "cannot read " + (data.Path() / "absent.json").string()},
      {"none", 200, "", "no remote source is set"},
  };
  for (const Case& c : cases) {
    server.Answer(c.status, c.body);
    // A new config each round, on the same directory and at the same instant: had an earlier
    // failure kept a file, its time would hold this fetch off and show in LastFetchTime().
    auto config = Make(SourceChoice::Parse(c.source));
    EXPECT_NE(FetchOutcome(*config).find(c.message), std::string::npos) << c.source << " " << c.body;
    EXPECT_EQ(config->GetValue("coins").text, "10");
    EXPECT_FALSE(config->LastFetchTime());
  }
}

TEST_F(RemoteConfigTest, AFileSourceIsReadWhole) {
  WriteFile(data / "served.json", R"({"coins": 3})");
  auto config = Make(SourceChoice::Parse((data / "served.json").string()));
  ASSERT_EQ(FetchOutcome(*config), "");
  EXPECT_EQ(config->GetValue("coins").text, "3");
}

TEST_F(RemoteConfigTest, TheMinimumIntervalHoldsAcrossRestartsWithTheKeptValues) {
  LoopbackConfigServer server;
  server.Answer(200, R"({"coins": 3})");
  // The temporary config lives to the end of the full expression, so it outlasts the fetch and is
  // gone before the restart below.
  ASSERT_EQ(FetchOutcome(*Make(SourceChoice::Parse(server.Url()))), "");
  ASSERT_EQ(server.Requests(), 1);

  server.Answer(200, R"({"coins": 4})");
  // One millisecond short: the gap is 43,199,999 ms against an interval of 43,200,000.
  now += 12 * kHour - 1;
  auto restarted = Make(SourceChoice::Parse(server.Url()));
  EXPECT_EQ(restarted->GetValue("coins").text, "3") << "kept values are active before any fetch";
  ASSERT_EQ(FetchOutcome(*restarted), "");
  EXPECT_EQ(server.Requests(), 1) << "inside 12 hours the source is not asked";
  EXPECT_EQ(restarted->GetValue("coins").text, "3");

  // Now the gap equals the interval, and since the check is `<`, the source is asked.
  now += 1;
  auto later = Make(SourceChoice::Parse(server.Url()));
  ASSERT_EQ(FetchOutcome(*later), "");
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_EQ(later->GetValue("coins").text, "4");

  // A failed fetch does not hold the next one off.
  server.Answer(503, "");
  // Past the interval, so the 503 is request 3. The fetch after it runs at the same instant and
  // can be request 4 only because the failure stamped no time.
  now += 13 * kHour;
  EXPECT_NE(FetchOutcome(*Make(SourceChoice::Parse(server.Url()))), "");
  server.Answer(200, R"({"coins": 5})");
  ASSERT_EQ(FetchOutcome(*Make(SourceChoice::Parse(server.Url()))), "");
  EXPECT_EQ(server.Requests(), 4);
}

TEST_F(RemoteConfigTest, ABrokenKeptFileIsReportedAndIgnoredAndAnInterruptedWriteKeepsThePreviousOne) {
  WriteFile(data / "served.json", R"({"coins": 3})");
  const auto source = SourceChoice::Parse((data / "served.json").string());
  ASSERT_EQ(FetchOutcome(*Make(source)), "");
  // A write killed before its rename leaves only the temporary file behind.
  WriteFile(data / (std::string(RemoteConfig::kKeptFileName) + ".tmp"), R"({"fetch_time_ms": 1, "val)");
  EXPECT_EQ(Make(source)->GetValue("coins").text, "3");

  const std::string kept = (data / RemoteConfig::kKeptFileName).string();
  // In turn: cut-off JSON, a time that is not a number, a value that is not a text, and a document
  // that is not an object. The default of 10 below shows that nothing was taken over in part.
  for (const char* broken : {R"({"fetch_time_ms": 5, "val)", R"({"fetch_time_ms": "soon", "values": {}})",
                             R"({"fetch_time_ms": 5, "values": {"coins": 3}})", "[]"}) {
    WriteFile(kept, broken);
    log->Clear();
    auto config = Make(source);
    EXPECT_EQ(config->GetValue("coins").text, "10") << broken;
    EXPECT_FALSE(config->LastFetchTime()) << broken;
    EXPECT_TRUE(log->Contains(kept, engine::LogLevel::Error)) << broken;
  }
}

TEST_F(RemoteConfigTest, AKillAtAnyInstantOfKeepingLeavesAWholeKeptFile) {
  const std::string small = R"({"coins": "1"})";
  // The long padding makes the write last longer, so the kill has a better chance to fall inside
  // it.
  const std::string large = R"({"coins": "2", "pad": ")" + std::string(400'000, 'x') + "\"}";
  for (int round = 0; round < 12; ++round) {
    int ticks[2];
    ASSERT_EQ(::pipe(ticks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Keeps one body, then the other, for ever, with a tick after each.
      ::close(ticks[0]);
      int fetches = 0;
      RemoteConfig::Options options;
      options.dataDirectory = data.Path();
      // A fixed clock is enough because the interval set below is 0: 0 - 0 < 0 is false, so each
      // call fetches.
      options.wallClock = [] { return std::int64_t{0}; };
      options.fetcher = [&] { return engine::FromResult(FetchAnswer{++fetches % 2 ? large : small, {}}); };
      RemoteConfig config(std::move(options));
      (void)config.SetConfigSettings({0, 0});
      for (;;) {
        (void)config.FetchAndActivate();
        // _exit skips the exit handlers and buffers the child copied from the test process.
        if (::write(ticks[1], "k", 1) != 1) ::_exit(1);
      }
    }
    ::close(ticks[1]);
    char tick = 0;
    // Waits for 1 to 4 ticks: round 6 reads 3. A tick follows a finished keep, so a whole file
    // exists before the kill. With the parent's write end closed, a child that died early makes
    // read return 0, which fails the test instead of hanging it.
    for (int seen = 0; seen <= round % 4; ++seen) ASSERT_EQ(::read(ticks[0], &tick, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ticks[0]);
    log->Clear();
    // The default of 10 would mean that no kept file was loaded; a torn one would also log an
    // error, caught by the empty-log check.
    const std::string coins = Make({})->GetValue("coins").text;
    EXPECT_TRUE(coins == "1" || coins == "2") << "round " << round << ": " << coins;
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().message;
  }
}

}  // namespace
}  // namespace sdk::remoteconfig
