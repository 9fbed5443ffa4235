/*
 * Drives the analytics bridge by raising the controller's signals by hand and comparing the
 * records that reach a recording analytics service. One test covers paid impressions with and
 * without a level and a waterfall, the other covers how sequences of errors and failed shows turn
 * into records. The fixture starts the bridge in its constructor, so a test only has to raise
 * signals and read the results.
 */
#include "ads/AdsAnalytics.h"

#include <gtest/gtest.h>

#include "ads/GameAdsTestSupport.h"
#include "ads/IAdUnit.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"

namespace BW::Ads {
namespace {

using namespace Testing;

// The order of the members matters: the bridge is built from the controller, analytics and levels
// above it, and as the last member it is destroyed first. The recording analytics holds on to the
// loop, which therefore stands at the top.
struct Fixture {
  engine::FrameLoop loop;
  ManualClock clock;
  std::shared_ptr<RecordingController> controller =
      std::make_shared<RecordingController>(AdsClocks{clock.Function(), clock.Function()});
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(loop);
  std::shared_ptr<LastModelAdapter> levels = std::make_shared<LastModelAdapter>();
  AdsAnalytics bridge{controller, analytics, levels};

  Fixture() { bridge.Start(); }
};

// "name=value" of each parameter, in order.
std::vector<std::string> Parameters(const Analytics::AdShowInfo& info) {
  std::vector<std::string> out;
  for (const auto& p : info.AdditionalParameters) out.push_back(p.Name + "=" + p.StringValue);
  return out;
}

// Each case gets a fresh fixture, so exactly one revenue record is expected per raise. The
// parameters are compared as an ordered list, which fixes the level's three entries ahead of the
// waterfall's five.
TEST(AdsAnalytics, RevenueCarriesTheLastLoadedLevelThenTheWaterfall) {
  struct Case {
    const char* name;
    bool level;
    Info::RevenueWaterfallInfo waterfall;
    std::vector<std::string> parameters;
  };
  // The model below is created with 4 and the record says 5, so the position sent is one higher
  // than the stored number.
  const std::vector<std::string> level = {"level_id=lvl_9", "position=5", "mode=main"};
  std::vector<std::string> withWaterfall = level;
  // One filled field is enough for the waterfall to count as present, and then all five parameters
  // are sent, the blank and zero ones included.
  for (const char* p : {"waterfall_name=wf", "waterfall_test_name=", "waterfall_latency=0", "waterfall_network_name=",
                        "waterfall_network_latency=0"})
    withWaterfall.push_back(p);
  const Case cases[] = {
      {"no level, no waterfall", false, {}, {}},
      {"level, empty waterfall", true, {}, level},
      {"level, waterfall with only a name", true, {"wf", {}, 0, {}, 0}, withWaterfall},
  };
  for (const Case& c : cases) {
    Fixture f;
    if (c.level) {
      f.levels->model = std::make_shared<Gameplay::GameModel>(
          Gameplay::LevelFromText({"####", "#S.#", "####"}, "lvl_9"),
          Gameplay::GameModelInitData{4, Gameplay::LevelCategory::Regular, Gameplay::LevelMarker::None});
    }
    Info::RevenuePaidInfo paid;
    paid.Type = Ad::Rewarded;
    paid.Revenue = 0.0125;
    paid.Currency = "USD";
    paid.Placement = "reward_multiply";
    paid.Network = "SimNet";
    paid.AdUnitIdentifier = "rew-1";
    paid.WaterfallInfo = c.waterfall;
    paid.Mediation = "AppLovin";
    paid.AdReviewCreativeId = "creative";
    paid.NetworkPlacementId = "np";
    // The handler runs inside Raise, so the record can be checked at once without stepping the
    // loop.
    f.controller->RevenuePaid.Raise(paid);
    ASSERT_EQ(f.analytics->revenues.size(), 1u) << c.name;
    const Analytics::AdShowInfo& sent = f.analytics->revenues[0];
    EXPECT_EQ(Parameters(sent), c.parameters) << c.name;
    EXPECT_EQ(sent.Revenue, 0.0125);
    EXPECT_EQ(sent.Currency, "USD");
    EXPECT_EQ(sent.Placement, "reward_multiply");
    EXPECT_EQ(sent.AdFormat, "rewarded");
    EXPECT_EQ(sent.Network, "SimNet");
    EXPECT_EQ(sent.AdUnitIdentifier, "rew-1");
    EXPECT_EQ(sent.Mediation, "AppLovin");
    EXPECT_EQ(sent.NetworkPlacementId, "");  // not passed on
    EXPECT_EQ(sent.AdReviewCreativeId, "");
  }
}

// Three failed shows are played in a row on one fixture, and only two records may come out: the
// busy refusal and the time-out. Errors alone add no record; the did-fail that follows them does.
TEST(AdsAnalytics, EachFailedShowBecomesOneNotShownRecord) {
  Fixture f;
  // A busy refusal: an error without a unit, then the did-fail.
  f.controller->AnyAdErrorOccured.Raise("level_finish", Ad::Interstitial, nullptr, AdFailure::Busy());
  f.controller->InterstitialDidFail.Raise("level_finish", AdCallbackResult::Busy());
  // A load failure gives way to the later time-out.
  AdFailure load = AdFailure::FromLoadError(-5, AdFailureReason::FailedToLoad);
  // The network is set only on the load failure, which the time-out then replaces. The empty
  // network and zero error code expected at the end show that nothing of the earlier failure leaks
  // into the record.
  load.Network = "SimNet";
  f.controller->AnyAdErrorOccured.Raise("reward_multiply", Ad::Rewarded, nullptr, load);
  f.controller->AnyAdErrorOccured.Raise("reward_multiply", Ad::Rewarded, nullptr, AdFailure::Timeout());
  f.controller->RewardedDidFail.Raise("reward_multiply", AdCallbackResult::FromFailure(AdFailure::Timeout()));
  // A dismissal is no error.
  f.controller->RewardedDidFail.Raise("reward_multiply", AdCallbackResult::Dismissed());

  ASSERT_EQ(f.analytics->notShown.size(), 2u);
  const Analytics::AdFailInfo& busy = f.analytics->notShown[0];
  EXPECT_EQ(busy.Placement, "level_finish");
  // A busy refusal has no log name of its own here and is reported as "Unknown".
  EXPECT_EQ(busy.Reason, "Unknown");
  EXPECT_EQ(busy.AdFormat, "interstitial");
  EXPECT_EQ(busy.CountInRow, 0);
  EXPECT_EQ(busy.AdUnitName, "");
  EXPECT_TRUE(busy.Waterfall.IsEmpty());
  const Analytics::AdFailInfo& timeout = f.analytics->notShown[1];
  EXPECT_EQ(timeout.Reason, "timeout");
  EXPECT_EQ(timeout.AdFormat, "rewarded");
  EXPECT_EQ(timeout.Network, "");
  EXPECT_EQ(timeout.ErrorCode, 0);
}

}  // namespace
}  // namespace BW::Ads
