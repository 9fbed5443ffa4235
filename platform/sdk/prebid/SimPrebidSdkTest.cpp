/*
 * Drives the simulated SDK with a hand-set clock and checks that a succeeding, a failing and a
 * silent slot each answer as scripted, once, and that success arrives on a thread other than the
 * test's.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/prebid/SimPrebidSdk.h"

namespace sdk::prebid {
namespace {

TEST(SimPrebidSdk, EachSlotAnswersAsItsScriptSaysOnTheNetworksThread) {
  std::vector<std::string> errors;
  SimPrebidSdk prebid(PrebidScript::FromText(R"({"default": {"delay_ms": 100},
      "slots": {"bad": {"outcome": "failure", "message": "no demand"}, "quiet": {"outcome": "never"}}})",
                                             "prebid.json", errors));
  EXPECT_TRUE(errors.empty());
  double now = 0;
  // The clock counts seconds while the script counts milliseconds, so the default 100 ms falls
  // between the two pumps at 0.05 and 60.
  prebid.Timeline().SetClock([&now] { return now; });
  std::vector<std::string> answers;
  std::vector<std::thread::id> threads;
  for (const char* slot : {"good", "bad", "quiet"}) {
    auto request = prebid.VideoRequest(320, 480, slot);
    request->OnSuccess([&, slot](std::any response) {
      answers.push_back(std::string(slot) + " ok " + std::any_cast<BidResponse>(response).slotId);
      threads.push_back(std::this_thread::get_id());
    });
    request->OnFailure([&, slot](BidError error) { answers.push_back(std::string(slot) + " " + error.MessageText); });
    request->Send();
    request->Send();
  }
  now = 0.05;
  prebid.Timeline().Pump();
  EXPECT_TRUE(answers.empty());
  now = 60;
  prebid.Timeline().Pump();
  // Nothing locks `answers`, so reading it here relies on Pump() having run the due handlers
  // before it returns.
  EXPECT_EQ(answers, (std::vector<std::string>{"good ok good", "bad no demand"}));
  EXPECT_NE(threads.at(0), std::this_thread::get_id());
  EXPECT_EQ(prebid.SentRequests().size(), 3u) << "each request is sent once";
}

}  // namespace
}  // namespace sdk::prebid
