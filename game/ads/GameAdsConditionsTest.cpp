/*
 * Checks which interstitial requests the conditions allow as completed levels, time, session and
 * remote values change. Each test builds a Fixture, whose hand-moved clock feeds both the last-ad
 * times and the controller, then calls Configure and asks by placement. Configure has to come
 * first, since every interstitial is refused before it. Remote values reach the rule through
 * Update on the fake, either read silently before Configure or announced after it.
 */
#include "ads/GameAdsConditions.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/GameAdsTestSupport.h"

namespace BW::Ads {
namespace {

using Testing::FakeProgress;
using Testing::FakeRemote;
using Testing::ManualClock;

constexpr const char* kConfig = R"({"interstitial_pass_levels": 3, "placements": {
  "level_finish": {"self_interval": 60}, "restart_use": {"self_interval": 0}, "bonus": {"self_interval": -5}}})";

// The conditions take the fakes above them, so member order matters: clock, remote, progress and
// values must be built first.
struct Fixture {
  ManualClock clock;
  FakeRemote remote;
  std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
  std::shared_ptr<AdsValues> values = std::make_shared<AdsValues>(clock.Function());
  Ads::Testing::FakeAdsController controller{AdsControllerConfig{}, AdsClocks{clock.Function(), clock.Function()}};
  AdsConditions conditions{remote.service, progress, values};

  explicit Fixture(const char* config = kConfig) {
    // Unannounced, because no rule exists yet; Configure picks these values up.
    remote.Update(config, false);
    controller.SessionValues().SetSession(2);
    conditions.SetController(controller);
    *clock.now = 1000;
  }
  // Moves the clock before stamping, because UpdateLastAdTime is given no time and the values read
  // this same clock.
  void ShowAt(const std::string& placement, double time) {
    *clock.now = time;
    values->UpdateLastAdTime(placement);
  }
};

TEST(GameAdsConditions, PassLevelsNeedsThatManyCompletedLevels) {
  Fixture f;
  f.conditions.Configure();
  // The needed count is 3, so 2 completed is refused and exactly 3 is enough.
  for (const auto& [completed, met] : std::vector<std::pair<int, bool>>{{0, false}, {2, false}, {3, true}, {7, true}}) {
    f.progress->completed = completed;
    EXPECT_EQ(f.conditions.CanShowInterstitial("level_finish"), met) << completed << " completed";
  }
}

TEST(GameAdsConditions, SelfIntervalIsStrictAndOnlyForPositiveIntervals) {
  struct Case {
    const char* placement;
    double shownAt;  // < 0: never shown
    double askedAt;
    bool met;
  };
  // For level_finish the interval is 60: asked at 1060.0, exactly 60 s have passed and the ad is
  // refused; at 1060.1 it is allowed.
  const Case cases[] = {
      {"level_finish", -1, 1000, true},     // never shown
      {"level_finish", 1000, 1060.0, false},
      {"level_finish", 1000, 1060.1, true},
      {"restart_use", 1000, 1000, true},    // 0: no interval condition
      {"bonus", 1000, 1000, true},          // negative: none either
      {"unlisted", 1000, 1000, true},
  };
  for (const Case& c : cases) {
    // A new fixture for each row, so the last-ad time of one row cannot block the next.
    Fixture f;
    // Meets the level rule, which leaves the interval alone to decide.
    f.progress->completed = 3;
    f.conditions.Configure();
    if (c.shownAt >= 0) f.ShowAt(c.placement, c.shownAt);
    *f.clock.now = c.askedAt;
    EXPECT_EQ(f.conditions.CanShowInterstitial(c.placement), c.met) << c.placement << " asked at " << c.askedAt;
  }
}

TEST(GameAdsConditions, ARemoteUpdateRebuildsTheRule) {
  Fixture f;
  f.progress->completed = 3;
  f.conditions.Configure();
  f.ShowAt("restart_use", 1000);
  EXPECT_TRUE(f.conditions.CanShowInterstitial("level_finish"));
  EXPECT_TRUE(f.conditions.CanShowInterstitial("restart_use"));

  // The stamp made at 1000 survives the rebuild. It did not count under an interval of 0, but
  // under 30 it blocks restart_use until the clock passes 1030.
  f.remote.Update(R"({"interstitial_pass_levels": 4, "placements": {"restart_use": {"self_interval": 30}}})");
  EXPECT_FALSE(f.conditions.CanShowInterstitial("level_finish"));
  f.progress->completed = 4;
  EXPECT_TRUE(f.conditions.CanShowInterstitial("level_finish"));
  EXPECT_FALSE(f.conditions.CanShowInterstitial("restart_use"));
  *f.clock.now = 1030.5;
  EXPECT_TRUE(f.conditions.CanShowInterstitial("restart_use"));
}

TEST(GameAdsConditions, LibraryRulesComeFirstAndDoublesAndUnitsAreNeverDecidedHere) {
  Fixture f(R"({"double_interstitials": {"enable": true}})");
  // Set only writes the provider's value, after the fixture has already read the configuration, so
  // the Update below is needed to read it in.
  f.remote.Set("ads_skip_after_sessions", "5");  // wins over "skip" inside "ads_config"
  f.remote.Update(R"({"double_interstitials": {"enable": true}})", false);
  EXPECT_FALSE(f.conditions.CanShowInterstitial("level_finish"));  // not configured yet
  f.conditions.Configure();
  EXPECT_FALSE(f.conditions.CanShowInterstitial("level_finish"));  // session 2 of 5 skipped
  // No Configure or remote update follows: the built rule reads the session at the time of asking.
  // No level count is configured either, so zero completed levels do not block.
  f.controller.SessionValues().SetSession(6);
  EXPECT_TRUE(f.conditions.CanShowInterstitial("level_finish"));
  EXPECT_FALSE(f.conditions.CanShowDoubleInterstitial("level_finish"));
  EXPECT_TRUE(f.conditions.CanShowAdUnit("any", {}));
  EXPECT_TRUE(f.conditions.CanAutoloadAdUnit("any"));
}

}  // namespace
}  // namespace BW::Ads
