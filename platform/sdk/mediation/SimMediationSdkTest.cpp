/*
 * Runs the simulated network on a hand-set clock, so scripted latencies pass without real waiting.
 * The load tests set a time, call Pump and check the outcome at once, which relies on Pump
 * returning only after the events then due were raised on the network's thread. The last test
 * covers the script parser alone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/mediation/SimMediationSdk.h"

namespace sdk::mediation {
namespace {

// Returned as a temporary built in place, since the network can't be copied. Without an errors
// list, parse errors go to a local one and are dropped.
SimMediationSdk Network(std::string_view text, std::vector<std::string>* errors = nullptr) {
  std::vector<std::string> local;
  return SimMediationSdk(MediationScript::FromText(text, "script.json", errors ? *errors : local));
}

// Filled by callbacks on the network's thread and read by the test between pumps without a lock.
// Both lists grow together, so an index means the same event in each.
struct Answers {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
};

TEST(SimMediationSdk, LoadsAreAnsweredOnTheNetworksThreadAfterTheirLatency) {
  auto network = Network(R"({"units": {"u": {"loads": [{"kind": "fill", "revenue": 0.004, "latency_ms": 300},
      {"kind": "fill", "revenue": 0.004}, {"kind": "never"}]}}})");
  double now = 0;
  network.Timeline().SetClock([&now] { return now; });
  Answers answers;
  network.Interstitials.Loaded.Subscribe([&](const std::string& id, const AdInfo& info) {
    answers.events.push_back("loaded " + id + " " + std::to_string(info.Revenue));
    answers.threads.push_back(std::this_thread::get_id());
  });
  network.Interstitials.LoadFailed.Subscribe([&](const std::string& id, const ErrorInfo& error) {
    answers.events.push_back("failed " + id + " " + std::to_string(error.Code));
    answers.threads.push_back(std::this_thread::get_id());
  });
  network.Interstitials.Load("u");
  now = 0.29;
  network.Timeline().Pump();
  EXPECT_TRUE(answers.events.empty());
  now = 0.3;
  network.Timeline().Pump();
  ASSERT_EQ(answers.events.size(), 1u);
  EXPECT_NE(answers.threads[0], std::this_thread::get_id());
  EXPECT_TRUE(network.Interstitials.IsReady("u"));
  // A floor above the bid turns the fill into a no-fill.
  network.Interstitials.SetExtraParameter("u", "jC7Fp", "5");
  // The bid of 0.004 per impression is 4 per thousand, below the floor of 5, so this load fails.
  network.Interstitials.Load("u");
  now = 10;
  network.Timeline().Pump();
  EXPECT_EQ(answers.events.back(), "failed u 204");
  network.Interstitials.Load("u");
  now = 1000;
  network.Timeline().Pump();
  EXPECT_EQ(answers.events.size(), 2u) << "a load the network never answers";
  // The third load stays pending for good, as no answer will ever clear it.
  EXPECT_EQ(network.PendingLoadCount(), 1u);
}

// With a limit of 256, 266 loads run with n from 0 to 265; the newest record holds 265, while the
// total still counts all 266.
TEST(SimMediationSdk, TheRecordsKeepTheNewestLoadsOnly) {
  auto network = Network(R"({"default": {"loads": [], "fill_rate": 0, "latency_ms": 0}})");
  double now = 0;
  network.Timeline().SetClock([&now] { return now; });
  for (std::size_t i = 0; i < kRecordLimit + 10; ++i) {
    network.RewardedAds.SetExtraParameter("r", "n", std::to_string(i));
    network.RewardedAds.Load("r");
    now += 1;
    network.Timeline().Pump();
  }
  const auto loads = network.RecentLoads();
  EXPECT_EQ(loads.size(), kRecordLimit);
  EXPECT_EQ(loads.back().parameters.at("n"), std::to_string(kRecordLimit + 9));
  EXPECT_EQ(network.LoadCount(), kRecordLimit + 10);
}

TEST(MediationScript, EveryMalformedFieldIsNamedAndKeepsItsDefault) {
  std::vector<std::string> errors;
  const auto script = MediationScript::FromText(R"({"default": {"fill_rate": 1.5, "latency_ms": [300, 100]},
      "units": {"u": {"loads": [{"kind": "maybe"}]}, "v": 3}, "init": {"result": "later"}})",
                                                "script.json", errors);
  const std::vector<std::string> fields{"'default.fill_rate'", "'default.latency_ms'", "'units.u.loads[0].kind'",
                                        "'units.v'", "'init.result'"};
  for (const auto& field : fields) {
    bool named = false;
    // One matching error is enough; the quoted path must appear whole, index included.
    for (const auto& error : errors) named |= error.find(field) != std::string::npos;
    EXPECT_TRUE(named) << field;
  }
  EXPECT_EQ(script.defaults.fillRate, 1);
  EXPECT_EQ(script.defaults.latencyMinMs, 100);
  EXPECT_EQ(script.init, MediationScript::InitResult::Success);
  // Emptied so that the first entry below can only come from the broken text.
  errors.clear();
  MediationScript::FromText("{", "script.json", errors);
  EXPECT_NE(errors.at(0).find("script.json: not valid JSON"), std::string::npos);
}

}  // namespace
}  // namespace sdk::mediation
