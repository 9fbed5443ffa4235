/*
 * Runs the remote configuration service against a local HTTP server, files and no source at all,
 * with a stepped frame loop and a settable wall clock in place of real waiting. The fixture builds
 * services that share one data directory, so a second service in the same test behaves like a
 * restart of the program. Later tests cover the parsing of values over a map-backed provider, the
 * program option and the container bindings. Expected numbers that a test does not serve itself,
 * such as a piggy bank capacity of 1500, come from the shipped defaults file.
 */
#include "remote/RemoteConfigService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "remote/RemoteConfigInstaller.h"
#include "sdk/remoteconfig/LoopbackConfigServer.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Remote {
namespace {

using sdk::remoteconfig::LoopbackConfigServer;
using sdk::remoteconfig::RemoteConfig;
using sdk::remoteconfig::SourceChoice;

const std::string kShippedDefaults = std::string(BW_ASSETS_DIR) + "/remote_config_defaults.json";
// Half a second is exact in binary, so six steps add up to exactly 3 and the end of the wait can
// be tested without a tolerance.
constexpr double kStep = 0.5;
// In milliseconds, the unit of the wall clock below, and 64 bits wide because 500'000 of them make
// 1.8e12.
constexpr std::int64_t kHour = 60 * 60 * 1000;

// Steps the loop until `done` holds, for answers that come from the HTTP worker thread; gives up
// after a few seconds of real time.
template <class Predicate>
bool StepUntil(engine::FrameLoop& loop, Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // Real time and loop time run separately: a turn sleeps for at least 1 ms and moves the loop
    // by 1/60 s. Three loop seconds therefore take 180 turns, which leaves a local server 180 ms
    // or more to answer inside the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    loop.Step(1.0 / 60.0);
  }
  // Asked once more, so a condition met by the last step still counts when the deadline has
  // passed.
  return done();
}

// The log sink is installed with the fixture, before a test builds its service, so messages from
// construction and start-up are captured too.
class RemoteConfigServiceTest : public ::testing::Test {
 protected:
  std::unique_ptr<RemoteConfigService> Make(const std::string& source, const std::string& defaults = kShippedDefaults) {
    RemoteConfig::Options options;
    options.source = SourceChoice::Parse(source);
    options.dataDirectory = data.Path();
    // Reads the fixture's member at each call, so a test can move the time on after the service
    // has been built.
    options.wallClock = [this] { return wallClock; };
    return std::make_unique<RemoteConfigService>(nullptr, std::make_shared<RemoteConfig>(std::move(options)), defaults);
  }
  // Initialises and steps until it ends; the stepped time it took.
  double InitializeTime(RemoteConfigService& service) {
    // Measured from here because a test may call this several times on one loop. A task that is
    // complete on return gives exactly 0, and the limit of 10 turns a hang into a failed
    // expectation.
    const double started = loop.Time().time;
    const engine::Task<> init = service.Initialize();
    while (!init.IsCompleted() && loop.Time().time - started < 10) loop.Step(kStep);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    return loop.Time().time - started;
  }
  bool Warned(std::string_view text) const { return log->Contains(text, engine::LogLevel::Warning); }

  engine::FrameLoop loop;
  engine::testing::TempDirectory data;
  std::int64_t wallClock = 500'000 * kHour;
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  // Must stay below `log`: members are initialised in order of declaration and this one takes the
  // pointer.
  engine::ScopedLogSink scopedLog{log};
};

TEST_F(RemoteConfigServiceTest, ALateAnswerEndsTheWaitAtThreeSecondsAndRaisesUpdatedOnceWhenItArrives) {
  LoopbackConfigServer server;
  // Held before the service exists, so the answer cannot slip in during the wait.
  server.Hold();
  server.Answer(200, R"({"camera_bump_enabled": false, "piggy_bank_capacity": 900,
                        "ads_config": {"interstitial_pass_levels": 9}})");
  auto service = Make(server.Url());
  int updates = 0;
  auto listener = service->Updated.Connect([&updates] { ++updates; });

  const engine::Task<> init = service->Initialize();
  while (loop.Time().time < 2.5) loop.Step(kStep);
  EXPECT_FALSE(init.IsCompleted());
  loop.Step(kStep);
  EXPECT_TRUE(init.IsCompletedSuccessfully()) << "the wait ends at exactly 3 s";
  RemoteValues& values = service->GetRemoteValues();
  EXPECT_TRUE(values.CameraBumpEnabled());
  // A shared pointer of the test's own, to show later that an update puts a new object in place
  // and does not change this one.
  const std::shared_ptr<Ads::AdsConfigEx> kept = values.AdsConfig();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->InterstitialPassLevels, 3);
  // A plain copy, as a scene would take it at its start; it still holds 1500 after the update
  // brings 900.
  const std::int32_t capacityOfTheScene = values.PiggyBankCapacity();

  while (loop.Time().time < 5) loop.Step(kStep);
  // Two more seconds have passed since the wait ran out, and running out by itself raises nothing.
  EXPECT_EQ(updates, 0);
  server.Release();
  ASSERT_TRUE(StepUntil(loop, [&] { return updates > 0; }));
  // One more second of frames, so that a second raise would be counted.
  loop.RunFor(1);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(values.CameraBumpEnabled());
  EXPECT_EQ(values.AdsConfig()->InterstitialPassLevels, 9);
  EXPECT_EQ(kept->InterstitialPassLevels, 3) << "a holder of the old settings keeps them";
  EXPECT_EQ(capacityOfTheScene, 1500);
  EXPECT_EQ(values.PiggyBankCapacity(), 900);
}

TEST_F(RemoteConfigServiceTest, ALateFailureOrGarbageKeepsTheActiveValuesAndRaisesNothing) {
  // The last body lacks its closing brace, so it names a real key and still has to be refused as a
  // whole.
  for (const char* body : {"", "<html>garbage", R"({"piggy_bank_capacity": 3)"}) {
    SCOPED_TRACE(body);
    Utilities::ScopedLogRecording recording;
    LoopbackConfigServer server;
    server.Hold();
    // A body that starts with the terminator goes out with status 503 and the others with 200, so
    // those are refused for their content and not for their status.
    server.Answer(*body == 0 ? 503 : 200, body);
    auto service = Make(server.Url());
    int updates = 0;
    auto listener = service->Updated.Connect([&updates] { ++updates; });
    // Needs a tolerance: later rounds start from a clock moved in steps of 1/60 s, which are not
    // exact in binary.
    EXPECT_NEAR(InitializeTime(*service), 3, 1e-9) << "the loop clock is not reset between cases";
    server.Release();
    // A failure raises no signal, so the log line is the only sign that the answer was handled.
    // Without waiting for it, the checks below could pass before the answer had arrived.
    const auto failed = [&recording] {
      for (const auto& line : recording.Lines())
        if (line.message.rfind("Exception during fetching or activating.", 0) == 0) return true;
      return false;
    };
    ASSERT_TRUE(StepUntil(loop, failed));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(service->GetRemoteValues().PiggyBankCapacity(), 1500);
  }
}

TEST_F(RemoteConfigServiceTest, AnAnswerInsideTheWaitIsReadAtOnceAndRaisesNothing) {
  LoopbackConfigServer server;
  server.Answer(200, R"({"direction_hint_price": 7})");
  auto service = Make(server.Url());
  int updates = 0;
  auto listener = service->Updated.Connect([&updates] { ++updates; });
  const engine::Task<> init = service->Initialize();
  // Small steps here: with kStep the 3 seconds would be over in six turns, perhaps before the
  // server had replied.
  ASSERT_TRUE(StepUntil(loop, [&] { return init.IsCompleted(); }));
  EXPECT_LT(loop.Time().time, 3);
  EXPECT_EQ(service->GetRemoteValues().DirectionHintPrice(), 7);
  // Runs well past the 3 second limit, so an Updated that was merely delayed would show.
  loop.RunFor(5);
  EXPECT_EQ(updates, 0);
}

TEST_F(RemoteConfigServiceTest, EveryBrokenValueIsReportedWithItsKeyAndReadsTheDefault) {
  LoopbackConfigServer server;
  // Each value is wrong in its own way. 4294967297 is 2^32 + 1 and would become 1 if cut to 32
  // bits, -3000000000 lies below the 32-bit minimum of -2147483648, and 1e300 is beyond the range
  // of a float. 2.5 has a fraction, and 42 is a proper number that belongs to no levels
  // configuration.
  server.Answer(200, R"({
    "piggy_bank_capacity": 4294967297, "key_unlock_level": 2.5, "direction_hint_price": "lots",
    "ads_loading_min_delay": "soon", "ads_loading_max_delay": 1e300, "camera_bump_enabled": "maybe",
    "levels_config_id": 42, "ads_config": {"interstitial_pass_levels": "many"},
    "ads_skip_after_sessions": -3000000000})");
  auto service = Make(server.Url());
  const engine::Task<> init = service->Initialize();
  ASSERT_TRUE(StepUntil(loop, [&] { return init.IsCompleted(); }));
  const RemoteValues& values = service->GetRemoteValues();
  EXPECT_EQ(values.PiggyBankCapacity(), 1500);
  EXPECT_EQ(values.KeyUnlockLevel(), 5);
  EXPECT_EQ(values.DirectionHintPrice(), 100);
  EXPECT_FLOAT_EQ(values.AdsLoadingMinDelay(), 2);
  EXPECT_FLOAT_EQ(values.AdsLoadingMaxDelay(), 60);
  EXPECT_TRUE(values.CameraBumpEnabled());
  EXPECT_EQ(values.LevelsConfigId(), Gameplay::LevelsConfigId::Default);
  // One bad field is enough to drop the served ads_config and read the default one.
  EXPECT_EQ(values.AdsConfig()->InterstitialPassLevels, 3);
  EXPECT_EQ(values.AdsConfig()->defaultSkipConfig.firstSessionsCount, 0);
  // The keys are checked one by one, because a default read without a warning would pass the value
  // checks above.
  for (const char* key : {"piggy_bank_capacity", "key_unlock_level", "direction_hint_price", "ads_loading_min_delay",
                          "ads_loading_max_delay", "camera_bump_enabled", "levels_config_id", "ads_config",
                          "ads_skip_after_sessions"})
    EXPECT_TRUE(Warned(std::string("Remote value '") + key + "'")) << key;
  EXPECT_TRUE(Warned(R"(Remote value 'piggy_bank_capacity' is "4294967297", not a 32-bit integer; using the default 1500)"));
  EXPECT_TRUE(Warned("field 'interstitial_pass_levels'"));
}

TEST_F(RemoteConfigServiceTest, AMissingOrBrokenDefaultsFileStartsWithEmptyDefaultsAndNamesTheFile) {
  std::ofstream(data / "broken.json") << R"({"piggy_bank_capacity": 10,)";
  // Valid JSON, but a list where an object of keys is needed, so it gets past the parser and must
  // be refused afterwards.
  std::ofstream(data / "list.json") << "[1]";
  for (const std::string& file : {(data / "absent.json").string(), (data / "broken.json").string(),
                                  (data / "list.json").string()}) {
    SCOPED_TRACE(file);
    // The log is shared by the three rounds; clearing it ties the error found below to this file.
    log->Clear();
    auto service = Make("none", file);
    EXPECT_EQ(InitializeTime(*service), 0) << "no source: the fetch fails at once, and so the wait ends";
    EXPECT_TRUE(log->Contains(file, engine::LogLevel::Error));
    const RemoteValues& values = service->GetRemoteValues();
    // The ads settings object exists even with no defaults behind it, so code that dereferences it
    // after start-up still works.
    ASSERT_TRUE(values.AdsConfig());
    EXPECT_EQ(values.PiggyBankCapacity(), 0);
    EXPECT_EQ(values.LevelsConfigId(), Gameplay::LevelsConfigId::Old);
  }
}

TEST_F(RemoteConfigServiceTest, TheShippedDefaultsHoldEveryKeyWithAValueOfItsKind) {
  auto service = Make("none");
  InitializeTime(*service);
  const RemoteValues& values = service->GetRemoteValues();
  // The results are dropped on purpose: a getter logs a warning when the default has the wrong
  // kind, and the log is what gets checked. A new key needs a call here to be covered.
  values.LevelsConfigId();
  values.MultiplierOnlyInterstitials();
  values.PiggyBankCapacity();
  values.ShopOffersVariant();
  values.ShopGuideEnabled();
  values.KeyUnlockLevel();
  values.KeyLevelInterval();
  values.CameraBumpEnabled();
  values.DirectionHintPrice();
  values.RatingEnabled();
  values.RatingBotsConfigId();
  values.EnableBackToBackLoading();
  values.MinProgressToLoadInterstitial();
  values.AdsOverrideAutoRetry();
  values.AdsLoadingMinDelay();
  values.AdsLoadingMaxDelay();
  // A single log entry fails the test, whatever its level, and the entry's text names the key at
  // fault.
  for (const auto& entry : log->Entries()) ADD_FAILURE() << entry.message;
  const Ads::AdsConfigEx& ads = *values.AdsConfig();
  EXPECT_EQ(ads.placementConfigs.size(), 2u);
  EXPECT_EQ(ads.PlacementConfigsEx.at("restart_use")->SelfInterval, 90);
  EXPECT_EQ(ads.placementConfigs.at("restart_use").showEvery, 3);
  EXPECT_EQ(ads.defaultRewardedMinimumDelay, 30.0f);
}

TEST_F(RemoteConfigServiceTest, ARestartInsideTwelveHoursReadsTheKeptValuesWithoutAskingTheServer) {
  LoopbackConfigServer server;
  server.Answer(200, R"({"key_level_interval": 2})");
  {
    // The block destroys the first service, so whatever the next one knows must come from the data
    // directory.
    auto first = Make(server.Url());
    const engine::Task<> init = first->Initialize();
    ASSERT_TRUE(StepUntil(loop, [&] { return init.IsCompleted(); }));
    ASSERT_EQ(first->GetRemoteValues().KeyLevelInterval(), 2);
  }
  ASSERT_EQ(server.Requests(), 1);

  // The server would now say 6, so reading 2 below proves that the kept value was used.
  server.Answer(200, R"({"key_level_interval": 6})");
  wallClock += 11 * kHour;
  auto restarted = Make(server.Url());
  // Exactly 0 means the task was complete before the loop took a step.
  EXPECT_EQ(InitializeTime(*restarted), 0);
  EXPECT_EQ(restarted->GetRemoteValues().KeyLevelInterval(), 2);
  EXPECT_EQ(server.Requests(), 1);

  // This makes 12 hours in total, which already counts as expired: the limit itself is outside the
  // window.
  wallClock += kHour;
  auto later = Make(server.Url());
  const engine::Task<> init = later->Initialize();
  ASSERT_TRUE(StepUntil(loop, [&] { return init.IsCompleted(); }));
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_EQ(later->GetRemoteValues().KeyLevelInterval(), 6);
}

TEST(RemoteValuesTest, TheSingleAdsKeysWinOverTheSameSettingsInsideAdsConfig) {
  auto provider = std::make_shared<FakeRemoteConfigProvider>();
  // Three settings are given twice or only as single keys, and triggers_count only inside the
  // JSON, to show that the two sources are merged field by field.
  provider->Values = {{"ads_config", R"({"minimum_interval": 30, "skip": {"first_sessions": 2, "triggers_count": 4},
                                         "placements": {"level_finish": {"self_interval": 15, "show_every": 2}}})"},
                      {"ads_minimum_interval", "45"},
                      {"ads_minimum_rewarded_interval", "20"},
                      {"ads_skip_after_sessions", "1"}};
  RemoteValues values(provider);
  // The ads settings are parsed by Update, not by the constructor, so the pointer is empty until
  // then.
  EXPECT_FALSE(values.AdsConfig());
  values.Update();
  const Ads::AdsConfigEx& ads = *values.AdsConfig();
  EXPECT_FLOAT_EQ(ads.defaultMinimumDelay, 45);
  EXPECT_EQ(ads.defaultRewardedMinimumDelay, 20.0f);
  EXPECT_EQ(ads.defaultSkipConfig.firstSessionsCount, 1);
  // No single key names this one, so the 4 from inside ads_config stays although its neighbour
  // went from 2 to 1.
  EXPECT_EQ(ads.defaultSkipConfig.triggersCount, 4);
  // Validate hands the parsed entries to the library's map: the same objects.
  ASSERT_EQ(ads.placementConfigs.count("level_finish"), 1u);
  EXPECT_EQ(ads.placementConfigs.at("level_finish").showEvery, ads.PlacementConfigsEx.at("level_finish")->showEvery);
  EXPECT_EQ(ads.PlacementConfigsEx.at("level_finish")->SelfInterval, 15);
  EXPECT_EQ(ads.placementConfigs.at("level_finish").showEvery, 2);
}

TEST(RemoteValuesTest, LevelsConfigIdReadsANumberOrAName) {
  struct Case {
    const char* json;
    Gameplay::LevelsConfigId id;
  };
  // Numbers and names both work, but only whole and exact ones: 11 and -1 are out of range, 1.0 is
  // a floating number in JSON, and "Hard" is merely the beginning of a name. Refused values read
  // as Old.
  const Case cases[] = {{"8", Gameplay::LevelsConfigId::MechanicsMix},
                        {R"("Harder10")", Gameplay::LevelsConfigId::Harder10},
                        {"11", Gameplay::LevelsConfigId::Old},
                        {"-1", Gameplay::LevelsConfigId::Old},
                        {"1.0", Gameplay::LevelsConfigId::Old},
                        {R"("Hard")", Gameplay::LevelsConfigId::Old}};
  auto provider = std::make_shared<FakeRemoteConfigProvider>();
  const RemoteValues values(provider);
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  for (const Case& c : cases) {
    // No Update is needed between cases, because this getter goes to the provider at each call.
    provider->Values["levels_config_id"] = c.json;
    EXPECT_EQ(values.LevelsConfigId(), c.id) << c.json;
  }
  EXPECT_TRUE(log->Contains("Remote value 'levels_config_id' cannot be read: not a levels configuration"));
}

TEST(RemoteConfigOptionTest, TheOptionPicksTheSourceAndTheSettingStandsWithoutIt) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    SourceChoice::Kind kind;
    std::vector<std::string> left;
  };
  // `left` is what must remain in the arguments. A taken option goes together with its value,
  // while the two failing cases leave the list as it was. With "--headless" alone the choice falls
  // to the settings file, which gives None.
  const Case cases[] = {
      {{"--headless", "--remote-config", "http://127.0.0.1:8080/c"}, true, SourceChoice::Kind::Url, {"--headless"}},
      {{"--remote-config", "values.json", "--frames", "3"}, true, SourceChoice::Kind::File, {"--frames", "3"}},
      {{"--remote-config", "none"}, true, SourceChoice::Kind::None, {}},
      {{"--headless"}, true, SourceChoice::Kind::None, {"--headless"}},
      {{"--remote-config"}, false, SourceChoice::Kind::None, {"--remote-config"}},
      {{"--remote-config", "--headless"}, false, SourceChoice::Kind::None, {"--remote-config", "--headless"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    RemoteConfigOptions options;
    options.settingsFile = std::string(BW_ASSETS_DIR) + "/sdk/remote_config.json";
    std::string error;
    EXPECT_EQ(TakeRemoteConfigOption(args, options, error), c.ok) << c.args.size();
    EXPECT_EQ(args, c.left);
    // A source is chosen only after success; a failed call is judged by its message.
    if (c.ok) EXPECT_EQ(ChooseRemoteConfigSource(options).kind, c.kind);
    else EXPECT_EQ(error, "--remote-config needs a JSON file, an http:// or https:// URL, or none");
  }
}

TEST_F(RemoteConfigServiceTest, TheInstallerBindsTheServiceOverTheChosenSource) {
  std::ofstream(data / "served.json") << R"({"rating_enabled": false})";
  engine::Container container;
  RemoteConfigOptions options;
  // A file can be read on the spot, so this test needs neither a server nor a frame loop.
  options.source = (data / "served.json").string();
  options.defaultsFile = kShippedDefaults;
  // ISystemInfo is not bound, which the service's factory accepts, and dataDirectory stays empty,
  // so no values from an earlier run can answer.
  InstallRemoteConfig(container, options);
  const auto service = container.Resolve<IRemoteConfigService>();
  // Resolving twice gives the same object, so components share one set of values.
  EXPECT_EQ(service, container.Resolve<IRemoteConfigService>());
  EXPECT_TRUE(service->Initialize().IsCompletedSuccessfully());
  EXPECT_FALSE(service->GetRemoteValues().RatingEnabled());
  // The served file lacks this key, so the true comes from the defaults, while the false above was
  // fetched.
  EXPECT_TRUE(service->GetRemoteValues().ShopGuideEnabled());
}

}  // namespace
}  // namespace BW::Remote
