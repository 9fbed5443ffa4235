/*
 * Drives the ecpm tracker with in-memory preferences, a fixed event list and a level count the
 * test sets by hand. One test runs a table of configs against the same revenues and reads what
 * reached the backends; the other puts a recording tracker in their place to see the event's name.
 */
#include "analytics/AdjustEcpmEventTracker.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestBackends.h"
#include "engine/prefs/MemoryPreferences.h"

namespace BW::Analytics {
namespace {

// Both events share level 20 and tier 2, so only the threshold tells them apart.
struct Events final : IAdjustEcpmEventsProvider {
  std::vector<AdjustEcpmEventData> GetEventDatas() const override {
    return {{20, 10.5, 2, "ecpm01"}, {20, 12, 2, "ecpm02"}};
  }
};
struct Progress final : IAdjustEcpmUserProgress {
  std::int32_t levels = 0;
  std::int32_t CompletedLevels() const override { return levels; }
};

// The five revenues that count give an ecpm of 11. A threshold of 10.5 is met and sends; 12 is not
// met, yet uses up the attempt. Level 21 misses the exact count, tier -1 makes the config invalid,
// and tier 3 has no entry in the list.
TEST(AdjustEcpmEventTracker, TheTierEventIsSentOnceAtExactlyTheLevelCountWhenTheEcpmReachesTheThreshold) {
  struct Case {
    AdjustEcpmRemoteConfig config;
    int levels;
    std::vector<std::string> sent;
  } cases[] = {
      {{20, 5, 2, 10.5}, 20, {"attribution event ec****"}},
      {{20, 5, 2, 12}, 20, {}},
      {{20, 5, 2, 10.5}, 21, {}},
      {{20, 5, -1, 10.5}, 20, {}},
      {{20, 5, 3, 10.5}, 20, {}},  // no event for tier 3
  };
  for (const Case& c : cases) {
    Testing::Backends b;
    auto prefs = std::make_shared<engine::MemoryPreferences>();
    auto progress = std::make_shared<Progress>();
    AdjustEcpmEventTracker tracker(std::make_shared<Events>(), b.tracker, progress, prefs);
    tracker.UpdateConfig(c.config);
    // The sixth revenue lies beyond the configured five; if it counted, the ecpm would be 92.5
    // instead of 11. The level count is still 0 here, so none of these calls can use the attempt.
    for (double revenue : {0.01, 0.012, 0.009, 0.011, 0.013, 0.5}) tracker.OnInterstitialShown({revenue, "interstitial"});
    tracker.OnInterstitialShown({5.0, "rewarded"});  // refused
    EXPECT_EQ(tracker.InterRevenues().size(), 6u);
    EXPECT_NEAR(tracker.CurrentEcpm(), 11, 1e-9);
    progress->levels = c.levels;
    tracker.OnLevelCompleted();
    // The second call must add no line, whatever the first one did.
    tracker.OnLevelCompleted();
    std::vector<std::string> lines = b.Lines();
    EXPECT_EQ(lines, c.sent) << c.config.ToString();

    // The attempt is kept across runs: a tracker made later never sends.
    if (c.levels == 20 && c.config.IsConfigValid() && c.config.Tier == 2) {
      // Shares the preferences with the first tracker and so loads its flag. This runs for
      // thresholds 10.5 and 12, covering an attempt that sent and one that did not.
      AdjustEcpmEventTracker later(std::make_shared<Events>(), b.tracker, progress, prefs);
      later.UpdateConfig(c.config);
      later.OnLevelCompleted();
      EXPECT_TRUE(later.IsTrackAttempted());
      EXPECT_EQ(b.Lines().size(), c.sent.size());
    }
  }
}

TEST(AdjustEcpmEventTracker, TheEventIsNamedAfterTheRuleInInvariantText) {
  Testing::Backends b;
  AnalyticsData data;
  auto prefs = std::make_shared<engine::MemoryPreferences>();
  auto progress = std::make_shared<Progress>();
  progress->levels = 20;
  std::vector<std::string> names;
  // Records the event name from each TrackEvent overload, so the test does not depend on which one
  // the tracker picks. The list is reached through a pointer because a local struct cannot use the
  // test's local variables.
  struct Names final : IAnalyticsEventTracker {
    std::vector<std::string>* out;
    void Init(const AnalyticsData&) override {}
    void SetConsent(bool) override {}
    void TrackAdNotShown(const AdFailInfo&) override {}
    void TrackRevenue(const AdShowInfo&) override {}
    void TrackAdClick(const AdClickInfo&) override {}
    void TrackFirstInterstitialSave(const AdShowInfo&) override {}
    void TrackEvent(const AnalyticEvent& e, std::span<const AnalyticParameter>) override { out->push_back(e.EventName()); }
    void TrackEvent(const AnalyticEvent& e, const AnalyticParameter&) override { out->push_back(e.EventName()); }
    void TrackEvent(const AnalyticEvent& e) override { out->push_back(e.EventName()); }
  };
  auto spy = std::make_shared<Names>();
  spy->out = &names;
  auto tracker = std::make_shared<BasicEventTracker>(data, std::vector<std::shared_ptr<IAnalyticsEventTracker>>{spy},
                                                     nullptr, nullptr);
  AdjustEcpmEventTracker ecpm(std::make_shared<Events>(), tracker, progress, prefs);
  ecpm.UpdateConfig({20, 1, 2, 10.5});
  // The level count is already 20, so the interstitial alone triggers the event: one revenue of
  // 0.02 gives an ecpm of 20, above 10.5.
  ecpm.OnInterstitialShown({0.02, "interstitial"});
  EXPECT_EQ(names, std::vector<std::string>{"complete_20_ecpm_10.5_tier_2"});
}

}  // namespace
}  // namespace BW::Analytics
