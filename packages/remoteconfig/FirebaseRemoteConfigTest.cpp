/*
 * Drives the Firebase wrapper through start, fetch and typed reads over an SDK whose fetch answer
 * the test supplies by hand. A Rig is one run: Start passes the defaults and a limit of three
 * seconds, and Answer or Fail completes the fetch that the start waits for. Where time matters,
 * the test steps the rig's loop; elsewhere the answer alone ends the start. Complaints about
 * unreadable values are read from the fixture's engine log sink, the config and fetch messages
 * from a ScopedLogRecording. The last test needs no rig and covers the stored once-per-day switch.
 */
#include "remoteconfig/FirebaseRemoteConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "remoteconfig/FirebaseHelper.h"
#include "remoteconfig/RemoteConfigDebugPersistence.h"
#include "engine/prefs/MemoryPreferences.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::RemoteConfig::Firebase {
namespace {

using sdk::remoteconfig::FetchAnswer;

// Multiples of 0.5 are exact in a double, so the loop's time can be compared with 1, 2.5, 3 and 10
// by plain equality.
constexpr double kStep = 0.5;
// The numbers differ from those the tests send, so reading 7 for "wide" or 0.5 for "rate" shows
// that the default was used.
const Defaults kDefaults = {{"count", "5"}, {"wide", "7"}, {"rate", "0.5"}, {"on", "true"}, {"record", R"({"n":1})"}};

// One run of the app: a stepped loop and the wrapper over an SDK whose one fetch the test answers.
struct Rig {
  engine::FrameLoop loop;
  engine::TaskCompletionSource<FetchAnswer> answer;
  // Must stay below `answer`: the SDK's fetcher holds a reference to it, so `answer` has to be
  // built first and destroyed last.
  FirebaseRemoteConfig remote{MakeSdk(answer)};

  static std::shared_ptr<sdk::remoteconfig::RemoteConfig> MakeSdk(engine::TaskCompletionSource<FetchAnswer>& answer) {
    sdk::remoteconfig::RemoteConfig::Options options;
    options.fetcher = [&answer] { return answer.Task(); };
    return std::make_shared<sdk::remoteconfig::RemoteConfig>(std::move(options));
  }
  engine::Task<> Start() {
    return remote.InitializeAndWaitConfigFetching(Helper::DefaultPerAppRemoteConfigSettings(), kDefaults, 3);
  }
  // The second field is the failure text. It is empty for an answer that counts as success; Fail
  // fills it instead and leaves the body empty.
  void Answer(std::string body) { answer.TrySetResult(FetchAnswer{std::move(body), {}}); }
  void Fail() { answer.TrySetResult(FetchAnswer{{}, "offline"}); }
  // Starts, answers the fetch (when it comes) and reads the values at once.
  void StartWith(std::string body) {
    const engine::Task<> start = Start();
    Answer(std::move(body));
    // No loop step lies between the answer and this check, so the start has to finish within the
    // call that answers.
    EXPECT_TRUE(start.IsCompletedSuccessfully());
  }
};

class FirebaseRemoteConfigTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
};

TEST_F(FirebaseRemoteConfigTest, TheStartWaitsAtMostThreeSecondsAndOnlyALateFetchReachesLateListeners) {
  struct Case {
    double answerAt;
    bool fails;
    double startEndsAt;
    int changesAfterStart;
  };
  // An answer at 1 ends the wait early. One at 10 misses the limit, so the start ends at 3 and the
  // late values raise one change, while a late failure raises none. A failure at 2.5 ends the wait
  // there and still leaves the start successful.
  const Case cases[] = {{1, false, 1, 0}, {10, false, 3, 1}, {10, true, 3, 0}, {2.5, true, 2.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerAt);
    Rig rig;
    const engine::Task<> start = rig.Start();
    double endedAt = -1;
    int changes = 0;
    engine::ScopedConnection listener;
    while (rig.loop.Time().time < 12) {
      const double now = rig.loop.Time().time;
      if (now == c.answerAt) c.fails ? rig.Fail() : rig.Answer(R"({"count": 5})");
      // Looked at after the answer and before the step, so a start ended by an answer at 1 is
      // recorded at 1. The listener connects only now, which keeps the changes raised by the
      // defaults or by a timely fetch out of the count.
      if (start.IsCompleted() && endedAt < 0) {
        endedAt = now;
        listener = rig.remote.RemoteConfigChanged.Connect([&changes] { ++changes; });
      }
      rig.loop.Step(kStep);
    }
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(endedAt, c.startEndsAt);
    EXPECT_EQ(changes, c.changesAfterStart);
  }
}

TEST_F(FirebaseRemoteConfigTest, EveryFetchThatDoesNotFailRaisesTheChangeEvenWithEqualValues) {
  Utilities::ScopedLogRecording recording;
  Rig rig;
  int changes = 0;
  // Connected before the start, unlike in the test above, so that the change raised by the
  // defaults is counted.
  auto listener = rig.remote.RemoteConfigChanged.Connect([&changes] { ++changes; });
  const engine::Task<> start = rig.Start();
  EXPECT_EQ(changes, 1) << "raised when the defaults are set";
  // Four seconds exceed the limit of three, so the start is over before the fetch is answered.
  rig.loop.RunFor(4);
  ASSERT_TRUE(start.IsCompleted());
  // An empty object brings no new value, yet the count must go from 1 to 2.
  rig.Answer("{}");
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(recording.Lines().size(), 2u);
  // The line for the defaults: keys come in the sorted order of the Defaults map, not in the order
  // kDefaults writes them.
  EXPECT_EQ(recording.Lines()[0], (Utilities::ScopedLogRecording::Line{
                                      Utilities::LogLevel::Info,
                                      "Config changed.\nConfig:\ncount:5\non:true\nrate:0.5\nrecord:{\"n\":1}\nwide:7\n"}));
}

TEST_F(FirebaseRemoteConfigTest, AFailedFetchIsOnlyAWarning) {
  Utilities::ScopedLogRecording recording;
  Rig rig;
  const engine::Task<> start = rig.Start();
  rig.Fail();
  EXPECT_TRUE(start.IsCompletedSuccessfully());
  // The defaults log a line of their own first, so the warning is taken from the end. It finishes
  // with the text given by Fail.
  EXPECT_EQ(recording.Lines().back(),
            (Utilities::ScopedLogRecording::Line{Utilities::LogLevel::Warn, "Exception during fetching or activating. offline"}));
}

TEST_F(FirebaseRemoteConfigTest, FetchingBeforeTheDefaultsAreSetIsRefused) {
  Utilities::ScopedLogRecording recording;
  Rig rig;
  int changes = 0;
  auto listener = rig.remote.RemoteConfigChanged.Connect([&changes] { ++changes; });
  // The refused call returns a finished task, and since no fetch was begun, the answer below
  // raises nothing.
  EXPECT_TRUE(rig.remote.FetchRemotes().IsCompleted());
  rig.Answer("{}");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(recording.Lines().at(0).message, "Fetch remotes before initialization is disabled");
}

TEST_F(FirebaseRemoteConfigTest, AValueOfAnotherKindIsReportedWithItsKeyAndTheDefaultIsRead) {
  struct Case {
    const char* remote;  // JSON member text
    std::int32_t asInt;
    std::int64_t asLong;
    float asFloat;
    bool reportedAsInt;
  };
  // 4294967297 is 2^32 + 1, which a narrowing cast would turn into 1; the int read must give the
  // default 7 while the long read gets the full number. 1.5 suits only the float, and 1e60 is too
  // large even for that, so 0.5 is read.
  const Case cases[] = {
      {"12", 12, 12, 12.0f, false},
      {"4294967297", 7, 4294967297LL, 4294967297.0f, true},
      {"-2147483649", 7, -2147483649LL, -2147483649.0f, true},
      {"1.5", 7, 7, 1.5f, true},
      {R"("lots")", 7, 7, 0.5f, true},
      {"1e60", 7, 7, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    Rig rig;
    rig.StartWith(std::string(R"({"wide": )") + c.remote + R"(, "rate": )" + c.remote + "}");
    // Drops whatever the start logged, leaving only what the reads below report.
    log->Clear();
    EXPECT_EQ(rig.remote.GetInt(RemoteConfigKeyInt("wide")), c.asInt);
    // Has to come before GetLong, which reads the same key and may report it too.
    EXPECT_EQ(log->Contains("Remote value 'wide'", engine::LogLevel::Warning), c.reportedAsInt);
    EXPECT_EQ(rig.remote.GetLong(RemoteConfigKeyLong("wide")), c.asLong);
    EXPECT_FLOAT_EQ(rig.remote.GetFloat(RemoteConfigKeyFloat("rate")), c.asFloat);
  }
}

TEST_F(FirebaseRemoteConfigTest, ABrokenValueIsReportedOncePerActivationAndJsonFallsBackToTheDefault) {
  Rig rig;
  rig.StartWith(R"({"on": "2", "record": "{broken", "text": 3})");
  log->Clear();
  EXPECT_TRUE(rig.remote.GetBool(RemoteConfigKeyBool("on")));
  // The repeated read gives the default again but adds no entry: three are expected below, one
  // each for "on", "record" and "absent".
  EXPECT_TRUE(rig.remote.GetBool(RemoteConfigKeyBool("on")));
  // A JSON number read as a string gives its text and is no fault.
  EXPECT_EQ(rig.remote.GetString(RemoteConfigKeyString("text")), "3");
  int n = 0;
  const JsonParse readN = [&n](const nlohmann::json& json, std::string& error) {
    if (!json.is_object() || !json.contains("n")) {
      error = "no n";
      return false;
    }
    n = json["n"].get<int>();
    return true;
  };
  // The remote text is not valid JSON, so readN receives the default {"n":1} and the call still
  // succeeds with n = 1.
  EXPECT_TRUE(rig.remote.GetJsonValue("record", readN));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(rig.remote.GetJsonValue("absent", readN));
  const auto entries = log->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].message, R"(Remote value 'on' is "2", not true or false; using the default true)");
  EXPECT_NE(entries[1].message.find("Remote value 'record' cannot be read (not valid JSON"), std::string::npos);
  EXPECT_NE(entries[1].message.find("using the defaults file's value"), std::string::npos);
  EXPECT_EQ(entries[2].message, "The defaults file's value of 'absent' cannot be read: the defaults file has no such key");

  // A new activation may bring the same fault again: it is said again.
  rig.remote.OnRemoteConfigChanged();
  log->Clear();
  rig.remote.GetBool(RemoteConfigKeyBool("on"));
  EXPECT_EQ(log->Entries().size(), 1u);
}

TEST(RemoteConfigDebugPersistenceTest, OncePerDayIsOnUntilSwitchedOff) {
  engine::MemoryPreferences store;
  EXPECT_TRUE(RemoteConfigDebugPersistence::IsRemoteConfigOncePerDay(store));
  RemoteConfigDebugPersistence::SetRemoteConfigOncePerDay(store, false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("debug_update_remote_config_once_per_day", -1), 0);
  EXPECT_FALSE(RemoteConfigDebugPersistence::IsRemoteConfigOncePerDay(store));
  store.SetInt("debug_update_remote_config_once_per_day", 5);
  EXPECT_TRUE(RemoteConfigDebugPersistence::IsRemoteConfigOncePerDay(store));
}

}  // namespace
}  // namespace BW::RemoteConfig::Firebase
