/*
 * Runs the adjust service against an SDK object that writes its requests to an event log and can
 * be made to answer from a worker thread. The SDK's answers are posted, so the tests step the
 * frame loop by hand and check the state before and after the step. Covered are the stored device
 * id, the signals, the retained attribution and its log text.
 */
#include "analytics/AdjustService.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/prefs/MemoryPreferences.h"
#include "sdk/analytics/EventLog.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Analytics {
namespace {

// The service keeps a reference to the loop, so the loop is declared first and destroyed last.
struct Adjust {
  engine::FrameLoop loop;
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<sdk::analytics::EventLog> log = std::make_shared<sdk::analytics::EventLog>();
  std::shared_ptr<sdk::attribution::AttributionSdk> sdk;
  std::unique_ptr<AdjustService> service;

  explicit Adjust(std::string deviceId) {
    sdk = std::make_shared<sdk::attribution::AttributionSdk>(log, std::move(deviceId));
    service = std::make_unique<AdjustService>(AdjustConfiguration{"apptoken77"}, sdk, prefs, loop);
  }
  // Counts the requests that reached the SDK, which shows whether an id came from the store
  // instead.
  int DeviceIdRequests() const {
    int n = 0;
    for (const auto& r : log->Records()) n += r.kind == "device_id";
    return n;
  }
};

TEST(AdjustService, TheDeviceIdIsAskedOncePerInstallAndAnEmptyOneIsNotKept) {
  Utilities::ScopedLogRecording errors(Utilities::LogLevel::Error);
  Adjust first("abc");
  first.service->Initialize();
  engine::Task<std::string> id = first.service->GetAdjustId();
  // The SDK's answer is only queued until this step; the task completes and the id is stored while
  // it runs.
  first.loop.Step(0.016);
  ASSERT_TRUE(id.IsCompleted());
  EXPECT_EQ(id.Result(), "abc");
  EXPECT_EQ(first.prefs->GetString(AdjustService::ADJUST_AD_ID), "abc");
  // The first record is the SDK's start, with "apptoken77" masked to its first two letters.
  EXPECT_EQ(first.log->Records()[0].name, "ap****");
  EXPECT_EQ(first.log->Records()[0].params[0].value, "production");

  AdjustService second(AdjustConfiguration{"apptoken77"}, first.sdk, first.prefs, first.loop);
  // No step is needed here: the id is in the shared preferences, so the task is returned already
  // completed and the request count stays at 1.
  EXPECT_EQ(second.GetAdjustId().Result(), "abc");
  EXPECT_EQ(first.DeviceIdRequests(), 1);

  Adjust empty("");
  engine::Task<std::string> none = empty.service->GetAdjustId();
  // The task must complete even for an empty id, with one error logged and no key written.
  empty.loop.Step(0.016);
  EXPECT_EQ(none.Result(), "");
  EXPECT_FALSE(empty.prefs->HasKey(AdjustService::ADJUST_AD_ID));
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_EQ(errors.Lines()[0].message, "Adjust id is empty.");
}

TEST(AdjustService, ADeviceIdAnsweredOnTheSdkThreadIsStoredAndGivenOnTheMainLoop) {
  Adjust adjust("worker-id");
  adjust.sdk->AnswerFromWorkerThread(true);
  engine::Task<std::string> id = adjust.service->GetAdjustId();
  // Once the workers are joined the SDK has given its answer, so a task still open after this is
  // waiting for the loop and not for the thread.
  adjust.sdk->JoinWorkers();
  EXPECT_FALSE(id.IsCompleted());
  EXPECT_FALSE(adjust.prefs->HasKey(AdjustService::ADJUST_AD_ID));
  adjust.loop.Step(0.016);
  ASSERT_TRUE(id.IsCompleted());
  EXPECT_EQ(id.Result(), "worker-id");
  EXPECT_EQ(adjust.prefs->GetString(AdjustService::ADJUST_AD_ID), "worker-id");
}

TEST(AdjustService, CallbacksReachSubscribersAtTheNextFrameAndTheRetainedAttributionFollows) {
  Adjust adjust("id");
  adjust.service->Initialize();
  std::vector<std::string> seen;
  auto a = adjust.service->Callbacks()->AttributionChanged.Connect(
      [&](const sdk::attribution::Attribution& value) { seen.push_back("attribution " + value.network); });
  auto d = adjust.service->Callbacks()->DeferredDeeplink.Connect(
      [&](const std::string& link) { seen.push_back("link " + link); });
  RetainedAdjustAttribution retained(*adjust.sdk, adjust.service->Callbacks(), adjust.loop);
  // Delivers the answer to the query made in the constructor above, which here holds no
  // attribution.
  adjust.loop.Step(0.016);
  EXPECT_FALSE(retained.Value().has_value());

  sdk::attribution::Attribution attribution;
  attribution.network = "AppLovin_Install";
  adjust.sdk->SimulateAttributionChanged(attribution);
  adjust.sdk->SimulateDeferredDeeplink("slidepaint://open");
  // Both notifications have been made by now, yet subscribers see them only after the next step,
  // in the order they were raised.
  EXPECT_TRUE(seen.empty());
  adjust.loop.Step(0.016);
  EXPECT_EQ(seen, (std::vector<std::string>{"attribution AppLovin_Install", "link slidepaint://open"}));
  ASSERT_TRUE(retained.Value().has_value());
  EXPECT_TRUE(AdjustExtensions::IsUserFromApplovinSource(retained.Value()));
  EXPECT_FALSE(AdjustExtensions::IsUserFromApplovinSource(std::nullopt));
  retained.Dispose();
  EXPECT_FALSE(retained.Value().has_value());
}

// Sets only a plain field, the token and the cost, so one text shows a filled field, the masked
// token, a number and the marker for empty fields.
TEST(AdjustExtensions, TheLogTextNamesEveryFieldAndMarksEmptyOnes) {
  sdk::attribution::Attribution a;
  a.network = "net";
  a.trackerToken = "trk123";
  a.costAmount = 1.5;
  EXPECT_EQ(AdjustExtensions::ToLogString(a),
            "network=net\nadgroup=null_or_empty\ncampaign=null_or_empty\ncreative=null_or_empty\n"
            "clickLabel=null_or_empty\ntrackerName=null_or_empty\ntrackerToken=tr****\ncostType=null_or_empty\n"
            "costAmount=1.5\ncostCurrency=null_or_empty\nfbInstallReferrer=null_or_empty\n");
  EXPECT_EQ(AdjustExtensions::ToLogString(std::nullopt), "null");
}

}  // namespace
}  // namespace BW::Analytics
