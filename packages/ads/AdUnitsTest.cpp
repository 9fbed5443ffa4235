/*
 * Covers the state the show commands rely on: the unit registry, the per-session counters and the
 * marker for a busy monetization area. The three are tested apart from each other, with fake units
 * and with clocks the test sets by hand. Much of what is checked is behaviour at the edges, such
 * as format and channel pairs that do not exist, resets, and leaves without an enter.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/MonetizationAreaHandling.h"

namespace BW::Ads {
namespace {

using Testing::FakeInterstitial;
using Testing::Unit;

TEST(AdUnits, GroupsKeepTheirOrderAndOnlyValidPairsExist) {
  AdUnits units;
  auto add = [&](const char* name, const char* id, AdChannel channel) {
    auto unit = std::make_shared<FakeInterstitial>(Unit(name, id, channel));
    units.SetInterstitial(channel, unit);
    return unit;
  };
  add("a", "Inter_A", AdChannel::Main);
  add("r1", "r1", AdChannel::Reserve);
  add("r2", "r2", AdChannel::Reserve);
  // Several units on the reserve channel do not count as multi-units; the answer turns true once
  // the two second interstitials are in.
  EXPECT_FALSE(units.HasMultiUnits()) << "two reserve units are not multi-units";
  add("s1", "s1", AdChannel::SecondInter);
  add("s2", "s2", AdChannel::SecondInter);
  EXPECT_TRUE(units.HasMultiUnits());
  // A pair that cannot exist throws instead of giving an empty list, so a wrong format or channel
  // is not mistaken for a group without units.
  EXPECT_THROW(units.Get(Ad::Banner, AdChannel::Reserve), std::out_of_range);
  EXPECT_THROW(units.Get(Ad::Rewarded, AdChannel::SecondInter), std::out_of_range);
  EXPECT_THROW(units.GetFullscreenAds(Ad::Banner, AdChannel::Main), std::out_of_range);
  // Inter_A, r1 and r2 make three; s1 and s2 are registered but left out.
  EXPECT_EQ(units.AllInterstitials().size(), 3u) << "never the second interstitials";
  EXPECT_EQ(units.FindUnit("inter_a")->AdUnitId(), "Inter_A");
  EXPECT_EQ(units.FindUnitByName("R2")->AdUnitId(), "r2");
  EXPECT_FALSE(units.FindUnit("nothing"));
  // A unit added later goes to the end of its channel's group, even though other channels were
  // filled in between.
  auto later = add("b", "b", AdChannel::Main);
  EXPECT_EQ(units.Get(Ad::Interstitial, AdChannel::Main).back(), later);
}

TEST(AdsSessionValues, CountsSurviveAResetAndShowTimesDoNot) {
  // The clocks read these two variables by reference, so the test moves time by assigning to them.
  double unscaled = 10;
  double real = 3;
  AdsSessionValues values(AdsClocks{[&] { return unscaled; }, [&] { return real; }});
  EXPECT_EQ(values.RetentionDay(), -1);
  EXPECT_EQ(values.GameProgress(), -1);
  // The lowest finite double stands for "not shown yet", so the time since the last show comes out
  // huge and no minimum interval can hold back the first ad.
  EXPECT_EQ(values.GetLastTimeAdWasShown(Ad::Interstitial), -1.7976931348623157e308);
  values.InterstitialTriggered("level_finish");
  values.InterstitialTriggered("level_finish");
  values.InterstitialTriggered("restart_use");
  values.InterstitialShown("level_finish");
  // A double show sets the count back to 0, and the plain show after it makes it 1.
  values.DoubleInterstitialShown("level_finish");
  EXPECT_EQ(values.InterstitialsSinceLastDouble(), 0);
  values.InterstitialShown("level_finish");
  EXPECT_EQ(values.InterstitialsSinceLastDouble(), 1);
  values.SetPostbidConsecutiveRewardShows(2);
  // Trigger counts, 2 + 1 = 3, and the last triggered placement survive. The last show time and
  // the consecutive postbid shows go back to their starting values.
  values.Reset();
  EXPECT_EQ(values.TriggerCount(), 3);
  EXPECT_EQ(values.GetInterstitialTriggerCount("level_finish"), 2);
  EXPECT_EQ(values.TriggeredAdPlacement(), "restart_use");
  EXPECT_EQ(values.GetLastTimeAdWasShown(Ad::Interstitial), -1.7976931348623157e308);
  EXPECT_EQ(values.GetPostbidConsecutiveShows(Ad::Rewarded), 0);
  real = 8;
  // The start was taken from the real clock at construction: 8 - 3 = 5. The unscaled clock plays
  // no part here.
  EXPECT_EQ(values.GetTimeSinceAppStart(), 5);
  values.InterstitialSkipped("a");
  values.InterstitialSkipped("a");
  EXPECT_EQ(values.TotalConsecutiveSkips(), 2);
  // Requesting an ad for a placement ends its run of skips, so its count falls from 2 to 0.
  values.InterstitialDidRequest("a");
  EXPECT_EQ(values.GetConsecutiveSkips("a"), 0);
  EXPECT_THROW(values.GetLastTimeAdWasShown(Ad::Banner), std::out_of_range);
  EXPECT_THROW(values.GetPostbidConsecutiveShows(Ad::Banner), std::out_of_range);
  values.SetSession(1);
  EXPECT_TRUE(values.IsFirstSession());
}

TEST(MonetizationAreaHandling, TheAreaIsLeftOnceWhenTheLastHolderGoes) {
  MonetizationAreaHandling area;
  int left = 0;
  auto connection = area.AreaLeft.Connect([&] { ++left; });
  {
    MonetizationScope outer(area);
    {
      // The inner scope ends while the outer one still holds the area, so the area stays busy and
      // the event waits for the last holder.
      MonetizationScope inner(area);
    }
    EXPECT_TRUE(area.IsInArea());
    EXPECT_EQ(left, 0);
  }
  EXPECT_EQ(left, 1);
  area.LeaveArea();
  EXPECT_FALSE(area.IsInArea());
  EXPECT_EQ(left, 1) << "an unmatched leave raises nothing";
  // One holder counts once however often it is activated: the early Deactivate has no effect, and
  // a single Deactivate undoes two calls of Activate.
  MonetizationArea hold(area);
  hold.Deactivate();
  hold.Activate();
  hold.Activate();
  hold.Deactivate();
  EXPECT_FALSE(area.IsInArea());
}

}  // namespace
}  // namespace BW::Ads
